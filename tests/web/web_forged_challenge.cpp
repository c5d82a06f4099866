// Makes the forged challenge the web page's check races: the run of a challenge's code put
// with another level (a run for another level), as a stranger could send it. Prints the
// forged challenge's code, then why the real game refuses its run (app/race.h), as the page
// must say it. Exit code 0 when the run is refused.
//
//   web_forged_challenge CHALLENGE LEVEL_CODE
#include <iostream>
#include <string>

#include "app/race.h"
#include "game/share_code.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: web_forged_challenge CHALLENGE LEVEL_CODE\n";
    return 2;
  }
  tromml::game::DecodedCode challenge;
  tromml::game::SharedLevel other;
  std::string reason;
  if (!tromml::game::decodeChallengeCode(tromml::game::shareCodeIn(argv[1]), challenge, reason) || !challenge.run ||
      !tromml::game::decodeShareCode(tromml::game::shareCodeIn(argv[2]), other, reason)) {
    std::cerr << "web_forged_challenge: " << (reason.empty() ? "the challenge holds no run" : reason) << '\n';
    return 1;
  }
  const std::optional<std::string> forged = tromml::game::encodeChallengeCode(other, *challenge.run, reason);
  tromml::game::DecodedCode decoded;
  if (!forged || !tromml::game::decodeChallengeCode(*forged, decoded, reason)) {
    std::cerr << "web_forged_challenge: " << reason << '\n';
    return 1;
  }
  if (tromml::app::raceOfCode(decoded, reason)) {
    std::cerr << "web_forged_challenge: the run wins the other level too\n";
    return 1;
  }
  std::cout << *forged << '\n' << reason << '\n';
  return 0;
}
