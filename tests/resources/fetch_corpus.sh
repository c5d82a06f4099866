#!/bin/sh
# Fetches third-party pictures and sounds from Debian packages into a cache folder, for
# the resource tests to throw at the picture and sound loaders. Nothing of it is kept in
# git. Usage: fetch_corpus.sh <cache folder>. Exits 0 once <cache folder>/complete.2 exists
# (the number counts the versions of this list, so an older cache is fetched again).
#
#   pngsuite/  the PNG conformance suite (libsixel-examples); x*.png are broken on purpose
#   sdl/       BMP pictures and a WAVE sound (libsdl2-tests)
#   hostile/   pictures known to crash or hang decoders (gdk-pixbuf-tests)
#   alsa/      WAVE sounds (alsa-utils)
#   sdlimage/  pictures of many formats (libsdl2-image-tests)
#   modified/  pictures with random bytes changed (gdk-pixbuf-tests)
#   icons/     WAVE sounds (sound-icons)
#   audiodata/ one sound in WAVE, AIFF and AU files of several encodings (libpython3.11-testsuite)
set -eu

cache=${1:?usage: fetch_corpus.sh <cache folder>}
[ -f "$cache/complete.2" ] && exit 0
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)  # the download runs in a folder of its own

# Test programs may run side by side: one fetches, the others wait for it.
exec 9>"$cache/lock"
flock 9
[ -f "$cache/complete.2" ] && exit 0
# After a failed fetch, the test programs of the next ten minutes skip at once.
if [ -n "$(find "$cache" -maxdepth 1 -name failed -mmin -10)" ]; then
  echo "the last fetch failed less than ten minutes ago:" >&2
  cat "$cache/failed" >&2
  exit 1
fi
rm -f "$cache/failed"

work=$(mktemp -d "$cache/download.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
for package in libsixel-examples libsdl2-tests gdk-pixbuf-tests alsa-utils libsdl2-image-tests sound-icons \
  libpython3.11-testsuite; do
  if ! timeout 60 apt-get download "$package" >download.log 2>&1; then
    { echo "apt-get download $package failed:"; cat download.log; } >"$cache/failed"
    cat "$cache/failed" >&2
    exit 1
  fi
done
for deb in ./*.deb; do dpkg-deb -x "$deb" root; done

folders="pngsuite sdl hostile alsa sdlimage modified icons audiodata"
for folder in $folders; do rm -rf "${cache:?}/$folder" && mkdir -p "$cache/$folder"; done
find root/usr/share/doc/libsixel-examples/examples/images/pngsuite -name '*.png' -exec cp {} "$cache/pngsuite/" \;
cp root/usr/libexec/installed-tests/SDL2/*.bmp root/usr/libexec/installed-tests/SDL2/*.wav "$cache/sdl/"
pixbuf=root/usr/libexec/installed-tests/gdk-pixbuf
cp "$pixbuf"/test-images/fail/* "$pixbuf"/cve-2015-4491.bmp "$cache/hostile/"
cp root/usr/share/sounds/alsa/*.wav "$cache/alsa/"
find root/usr/libexec/installed-tests/SDL2_image -type f -name '*.*' -exec cp {} "$cache/sdlimage/" \;
cp "$pixbuf"/test-images/randomly-modified/* "$cache/modified/"
cp root/usr/share/sounds/sound-icons/*.wav "$cache/icons/"
cp root/usr/lib/python3.11/test/audiodata/* "$cache/audiodata/"

touch "$cache/complete.2"
