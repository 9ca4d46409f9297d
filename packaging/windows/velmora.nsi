; The Windows installer: one installer for every Windows that Velmora runs on. It carries both
; programs and installs, for the current user (no administrator rights):
;   - the program on Qt 6 (64-bit) on 64-bit Windows 10 version 1809 (build 17763) or later
;     and Windows 11;
;   - the legacy program on Qt 5.15 (32-bit) on everything from Windows 7 SP1 up to that:
;     Windows 7 SP1, 8.1 and 10 before 1809, and any 32-bit Windows 10;
; and refuses, in Chinese, anything older. A previous version is removed first by its own
; uninstaller; a running copy (the program holds the mutex Local\VelmoraRunning) is asked to be
; closed. The Start menu entry is the program itself, with the Documents folder as its working
; folder, as the desktop shortcut has.
; Built by scripts/package-windows, which passes VERSION, X64 and LEGACY (the two program
; folders), ICON, OUTFILE, UNINSTALL_LIST (Delete and RMDir lines for exactly the files either
; program installs) and, when signing, SIGN (a command that signs the file it is given).
; The 32-bit Unicode stub starts on every Windows from XP on, so that it can tell an operator
; on an older Windows what it needs.
Unicode true
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "x64.nsh"

Name "粮食水分计价器"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Velmora"
InstallDirRegKey HKCU "Software\Velmora" "InstallDir"
SetCompressor /SOLID lzma
BrandingText "Velmora ${VERSION}"

!ifdef SIGN
!uninstfinalize '"${SIGN}" "%1"' = 0
!finalize '"${SIGN}" "%1"' = 0
!endif

!define PROGRAM_NAME "粮食水分计价器"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
!define RUNNING_MUTEX "Local\VelmoraRunning"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Velmora 粮食水分计价器"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Velmora 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "版权所有 Velmora"

; Which program this Windows gets: "x64" or "legacy".
Var Build

; Waits until no copy of the program runs: while one holds its mutex, asks the operator to
; close it (Retry) or stops (Cancel; in a silent run, stops at once).
!macro WAIT_UNTIL_CLOSED prefix
Function ${prefix}WaitUntilClosed
    check:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM_NAME}正在运行。$\r$\n请先关闭它，再点击“重试”。" /SD IDCANCEL IDRETRY check
        Abort
    ${EndIf}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

; Below Windows 7 SP1: says which Windows the program needs and stops.
Function RefuseOldWindows
    MessageBox MB_OK|MB_ICONSTOP "${PROGRAM_NAME}需要 Windows 7 SP1 或更新的 Windows（Windows 7 SP1、8.1、10 或 11）。$\r$\n这台电脑的 Windows 版本太旧，无法安装。" /SD IDOK
    Abort
FunctionEnd

Function .onInit
    ; Two separate tests: LogicLib joins ${OrIf} and ${AndIf} from left to right, without
    ; precedence.
    ${IfNot} ${AtLeastWin7}
        Call RefuseOldWindows
    ${EndIf}
    ${If} ${IsWin7}
    ${AndIf} ${AtMostServicePack} 0
        Call RefuseOldWindows
    ${EndIf}
    ${If} ${RunningX64}
    ${AndIf} ${AtLeastBuild} 17763
        StrCpy $Build "x64"
    ${Else}
        StrCpy $Build "legacy"
    ${EndIf}
    Call WaitUntilClosed
FunctionEnd

Function StartProgram
    SetOutPath "$DOCUMENTS"
    Exec '"$INSTDIR\velmora.exe"'
FunctionEnd

Section "Velmora" SecMain
    SectionIn RO
    Call WaitUntilClosed

    ; The previous version goes first, through its own uninstaller, so that no file it
    ; shipped and this version does not is left beside the new ones.
    ReadRegStr $R0 HKCU "Software\Velmora" "InstallDir"
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\uninstall.exe"
        DetailPrint "卸载以前的版本：$R0"
        ExecWait '"$R0\uninstall.exe" /S _?=$R0' $R1
        Delete "$R0\uninstall.exe"
        RMDir "$R0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    ${If} $Build == "x64"
        File /r "${X64}\*.*"
    ${Else}
        File /r "${LEGACY}\*.*"
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Shortcuts start the program in the operator's Documents folder.
    SetOutPath "$DOCUMENTS"
    CreateShortCut "$SMPROGRAMS\${PROGRAM_NAME}.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0
    CreateShortCut "$DESKTOP\${PROGRAM_NAME}.lnk" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0
    SetOutPath "$INSTDIR"

    WriteRegStr HKCU "Software\Velmora" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "Software\Velmora" "Build" "$Build"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velmora ${PROGRAM_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    Call un.WaitUntilClosed
FunctionEnd

Section "Uninstall"
    Delete "$DESKTOP\${PROGRAM_NAME}.lnk"
    Delete "$SMPROGRAMS\${PROGRAM_NAME}.lnk"
    ; The Start menu folder that earlier installers made, with its two shortcuts.
    Delete "$SMPROGRAMS\Velmora\${PROGRAM_NAME}.lnk"
    Delete "$SMPROGRAMS\Velmora\卸载${PROGRAM_NAME}.lnk"
    RMDir "$SMPROGRAMS\Velmora"
    ; Only what was installed: the folder may have been one the user already had, and the
    ; operator's workbooks and PDFs are never here.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\Velmora"
SectionEnd
