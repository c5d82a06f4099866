// The page's races. A challenge's link (#level=CODE, the code a level with a winning run)
// races as the desktop's --play races it: the game checks the run by playing it and draws its
// ghost and the race's clock (app/race_mode.cpp); this script says in the page's note when the
// run was refused (its level is then played alone), and at a won race offers the player's own
// run as a new challenge: a button that copies its link (a browser lets a page write the
// clipboard only on a click) and the link itself, to copy by hand. The best runs a race keeps
// (best_runs.txt in the player's folder) are kept in the browser's storage as the levels are
// (player_files.js).
// page.js installs it (window.trommlRace.install) before the game's script loads.
'use strict';

window.trommlRace = {
  // page: {state, canvas, showPageNote(text, isError)}.
  install(page) {
    const state = page.state;
    state.raceRefused = null; // why the run of the link's challenge was refused
    state.raceWon = null; // {link, ownTime, rivalTime} of the last race won ('' when raced alone)
    state.raceLinkCopied = null; // true once the button copied the link, else why it could not

    const box = document.createElement('div');
    box.id = 'race-won';
    box.setAttribute('role', 'dialog');
    box.hidden = true;
    box.style.cssText = 'position: fixed; left: .8em; top: 3em; padding: .8em 1em; max-width: 40em; ' +
      'background: #222; border: 1px solid #555;';
    const text = document.createElement('p');
    text.id = 'race-won-text';
    text.style.margin = '0 0 .5em';
    const link = document.createElement('input');
    link.id = 'race-link';
    link.type = 'text';
    link.readOnly = true;
    link.setAttribute('aria-label', 'The race\'s link');
    link.style.cssText = 'width: 30em; max-width: 70vw; font: inherit;';
    const copy = document.createElement('button');
    copy.id = 'race-copy';
    copy.type = 'button';
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = 'Close';
    for (const button of [copy, close]) {
      button.style.cssText = 'background: #333; color: #eee; border: 1px solid #777; font: inherit; margin-left: .5em;';
    }
    box.append(text, link, copy, close);
    document.body.appendChild(box);
    box.addEventListener('keydown', (event) => event.stopPropagation()); // the field's keys are not the game's

    // The game's times ("10,29") in the page's English.
    const seconds = (time) => time.replace(',', '.') + ' s';

    copy.addEventListener('click', () => {
      const copied = () => {
        state.raceLinkCopied = true;
        copy.textContent = 'Copied';
      };
      const refused = (why) => {
        state.raceLinkCopied = why;
        text.textContent = 'The browser did not let the page copy the link. Copy it from here:';
        link.focus();
        link.select();
      };
      if (!navigator.clipboard || !navigator.clipboard.writeText) refused('this page has no clipboard');
      else navigator.clipboard.writeText(link.value).then(copied, (error) => refused(error.message || String(error)));
    });
    close.addEventListener('click', () => {
      box.hidden = true;
      page.canvas.focus();
    });

    Module.onRaceRefused = (reason) => {
      state.raceRefused = reason;
      page.showPageNote('The race in this link is refused (' + reason + '), so its level is played alone.', true);
    };
    Module.onRaceWon = (raceLink, ownTime, rivalTime) => {
      if (state.replaying) return; // a recording replayed in the page races nobody
      state.raceWon = { link: raceLink, ownTime: ownTime, rivalTime: rivalTime };
      state.raceLinkCopied = null;
      text.textContent = (rivalTime
        ? 'You won the race in ' + seconds(ownTime) + ', against the ghost\'s ' + seconds(rivalTime) + '.'
        : 'You won the race in ' + seconds(ownTime) + '.') + ' Your run is a new challenge: send its link to a ' +
        'friend to race you back.';
      link.value = raceLink;
      copy.textContent = 'Copy the race link';
      box.hidden = false;
    };
  },
};
