#include "ui/qt/Pictures.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitPictureResources() { Q_INIT_RESOURCE(resources); }

namespace zk {

void InitPictures() {
    static const bool done = (InitPictureResources(), true);
    (void)done;
}

} // namespace zk
