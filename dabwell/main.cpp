#include "main_window.h"
#include "program_start.h"
#include "services/file_size_limit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FileSizeLimit::failWritesInsteadOfStopping();
    // Help, version and a refused setting are answered before the window system is reached, so
    // they also work on a terminal without a display.
    std::optional<int> exitStatus;
    {
        QCoreApplication commandLineOnly(argc, argv);
        exitStatus = ProgramStart::prepare(QCoreApplication::arguments(), ProgramStart::environment());
    }
    if (exitStatus)
        return *exitStatus;

    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    // The program ends when its last window closes.
    return application.exec();
}
