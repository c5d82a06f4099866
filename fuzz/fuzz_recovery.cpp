// Recovery files as the editor reads them back: what a taken file holds must be read back
// the same from what the editor writes for it (a file of the first versions holds the
// level's bytes alone), and a refused one must leave what was read as it was.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "editor/recovery_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml::editor;
  const std::span<const std::uint8_t> bytes(data, size);
  RecoveryContents read;
  read.title = "untouched";
  const RecoveryDamage damage = decodeRecovery(bytes, read);
  if (damage != RecoveryDamage::None) {
    if (read.title != "untouched" || !read.level.empty()) std::abort();
    return 0;
  }
  if (!read.title) {
    if (!std::equal(read.level.begin(), read.level.end(), bytes.begin(), bytes.end())) std::abort();
    return 0;
  }
  RecoveryContents again;
  if (decodeRecovery(encodeRecovery(read), again) != RecoveryDamage::None || again.title != read.title ||
      again.basedOn != read.basedOn || again.level != read.level) {
    std::abort();
  }
  if (recoveryTitle(bytes.first(std::min(size, kRecoveryTitleSpan))) != read.title) std::abort();
  return 0;
}
