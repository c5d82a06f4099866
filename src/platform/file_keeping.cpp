#include "platform/file_keeping.h"

namespace tromml::platform {

// The disk keeps them: a file written is kept.
void playerFileChanged(const std::string& /*path*/) {}

PlayerFilesChange::PlayerFilesChange() = default;
PlayerFilesChange::~PlayerFilesChange() = default;

bool PlayerFilesChange::keep(std::string& /*reason*/) { return true; }

}  // namespace tromml::platform
