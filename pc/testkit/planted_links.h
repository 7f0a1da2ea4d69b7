// Links planted by another user around a file that a user writes, as the
// kernel's protected-symlinks rule sees them: for the tests of everything
// that writes files on the host. Planting as someone else needs root (the
// users are throwaway ids, no accounts).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pc::testkit {

// Whether links can be planted as other users here (run as root).
bool canPlantLinks();

// For each case: a folder `shared` (sticky or not, the case's owner) and the
// user's folder `home` with the user's file `victim` in it; links planted by
// their owners; then `write(path)` runs as the user, for the path the case
// gives: true when the writer says it wrote, false when it says it could
// not, nothing when it does not say. Checks that the victim changed, and the
// writer said so, exactly when the case's links are followed, and that links
// stayed links.
void checkPlantedLinks(const std::function<std::optional<bool>(const std::string& path)>& write);

} // namespace pc::testkit
