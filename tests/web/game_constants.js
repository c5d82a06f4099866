// The numbers and names the page shares with the game (the frame's size, the keys, the
// folders, the version), from the page's game_constants.js that the build wrote from the
// game's sources, for the checks that run under node. run_web_test.sh names the file.
'use strict';

const file = process.env.TROMML_GAME_CONSTANTS;
if (!file) throw new Error('TROMML_GAME_CONSTANTS names no file (run_web_test.sh sets it to the page\'s game_constants.js)');
module.exports = require(file);
