// Where a won race's link goes beside stdout: the desktop prints it and puts it into the
// clipboard (app/race_mode.cpp); the browser page shows it with a button that copies it and
// the link itself to copy by hand (platform/web/race_link_web.cpp, web/race.js), since a
// browser lets a page write the clipboard only on the player's click.
// Called by the race's win (app/race_mode.cpp).
#pragma once

#include <string>

namespace tromml::platform {

// The player's run as a challenge's link, with the player's time and the run raced
// against's ("" when raced alone). True when the platform offers the link itself, so it is
// not put into the clipboard.
bool offerRaceLink(const std::string& link, const std::string& ownTime, const std::string& rivalTime);

}  // namespace tromml::platform
