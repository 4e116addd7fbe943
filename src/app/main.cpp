#include "app.h"
#include "filetypes1.h"
#include "rbdb.h"

#include <QTimer>

int main(int argc, char** argv) {
    // The file types exist before the application object and live until the
    // program ends.
    FileTypes1::instance();
    App app(argc, argv);
    QTimer::singleShot(0, &app, &App::Event_Open);
    const int status = App::exec();
    RbDB::gRbDB.reset();
    return status;
}
