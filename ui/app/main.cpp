/*
 * Passes the process arguments to RunApplication and returns its exit code.
 */
#include "ui/app/app.hpp"

int main(int argc, char** argv) {
    return velmora::RunApplication(argc, argv);
}
