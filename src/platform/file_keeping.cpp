#include "platform/file_keeping.h"

namespace tromml::platform {

void playerFilesChanged() {}  // the disk keeps them

}  // namespace tromml::platform
