// The print preview's "go to page" dialog.
#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;

namespace velmora {

class GoToPageDialog : public QDialog {
    Q_OBJECT
  public:
    // Offers the pages 1 to pageCount, starting at currentPage.
    GoToPageDialog(int currentPage, int pageCount, QWidget* parent = nullptr);

    int page() const;
    QSpinBox* pageField() const { return page_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    QSpinBox* page_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace velmora
