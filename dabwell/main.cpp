#include "main_window.h"
#include "program_start.h"
#include "services/file_size_limit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FileSizeLimit::failWritesInsteadOfStopping();
    QApplication application(argc, argv);
    if (const std::optional<int> exitStatus = ProgramStart::prepare(QApplication::arguments(), ProgramStart::environment()))
        return *exitStatus;

    MainWindow window;
    window.show();
    // The program ends when its last window closes.
    return application.exec();
}
