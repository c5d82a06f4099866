/*
 * Returns the build's page address, defaulting the macro when unset.
 */
#include "platform/share_page.h"

#ifndef TROMML_SHARE_PAGE
#define TROMML_SHARE_PAGE ""
#endif

namespace tromml::platform {

std::string sharePageAddress() { return TROMML_SHARE_PAGE; }

}  // namespace tromml::platform
