#!/bin/sh
# Builds the libraries the game links against for the browser, with Debian's emscripten,
# from Debian's own source packages of the versions the desktop build uses:
# zlib, libpng, libjpeg-turbo, libtiff, FreeType, SDL2, SDL2_ttf, SDL2_mixer (WAVE only).
#
#   scripts/web-deps.sh LINK [CACHE_ROOT]
#
# The libraries are built once per machine, into a folder of the cache (CACHE_ROOT, by
# default $XDG_CACHE_HOME/tromml/web-deps; see web-deps-cache.sh) named by what they are
# built from, and LINK is made a link to that folder: static libraries with their headers
# in LINK/prefix. Every clone on the machine shares them; a finished folder whose files
# were changed since is built again. An unfinished one goes on where it stopped: a stamp
# holding each library's source version and this script's recipe version skips it.
#
# emscripten's cache (EM_CACHE) is the caller's, one per clone: the game's link writes to it.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/web-deps-cache.sh"

link=$1
cache_root=${2:-$(web_cache_root)}
recipe=1
jobs=${JOBS:-$(nproc)}
: "${EM_CACHE:?EM_CACHE names the emscripten cache of this clone}"

# The source version of the Debian package the desktop build links against.
source_version() { # binary-package
  dpkg-query -W -f='${source:Version}' "$1"
}

# emscripten's JavaScript tools need acorn, which Debian keeps where only Debian's own
# Node.js looks by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Debian's emscripten ships its system libraries prebuilt in a frozen cache; a writable
# copy lets it build the few variants the link asks for.
export EM_CACHE
export EM_FROZEN_CACHE=0
if [ ! -f "$EM_CACHE/.copied" ]; then
  echo "web-deps: copying emscripten's cache to $EM_CACHE"
  rm -rf "$EM_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  chmod -R u+w "$EM_CACHE"
  # emscripten puts its own SDL 1 headers on every compiler's path, ahead of the SDL2
  # headers a project names; without them every <SDL.h> is SDL2's.
  rm -rf "$EM_CACHE/sysroot/include/SDL"
  touch "$EM_CACHE/.copied"
fi

versions=""
for binary in zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libfreetype-dev libsdl2-dev \
  libsdl2-ttf-dev libsdl2-mixer-dev emscripten; do
  versions="$versions $binary=$(source_version "$binary")"
done
# shellcheck disable=SC2086
key=$(web_cache_key "$here/web-deps.sh" "$here/web-deps-cache.sh" -- $versions)
deps_dir=$cache_root/$key
mkdir -p "$cache_root" "$(dirname "$link")"

# One build at a time per cache: a second clone waits for the first and then takes its
# libraries.
exec 9>"$cache_root/.lock"
flock 9

use_cache() {
  rm -rf "$link"
  ln -s "$deps_dir" "$link"
}
if web_cache_intact "$deps_dir"; then
  echo "web-deps: reusing the libraries built before in $deps_dir"
  use_cache
  exit 0
fi
if [ -f "$deps_dir/complete" ]; then
  echo "web-deps: the libraries in $deps_dir were changed since they were built; building them again"
  rm -rf "$deps_dir"
fi
echo "web-deps: building the libraries into $deps_dir"
src_dir=$deps_dir/src
prefix=$deps_dir/prefix
stamps=$deps_dir/stamps
mkdir -p "$src_dir" "$prefix" "$stamps"

# Unpacks source package $1 at version $2 into $src_dir; prints the unpacked folder.
unpack() { # source-package version
  dir="$src_dir/$1-$(echo "$2" | sed 's/^[0-9]*://')"
  if [ ! -d "$dir" ]; then
    (
      cd "$src_dir"
      # The archive keeps only the newest revisions of a release (and a mirror may lack
      # the security archive's sources); a desktop library whose revision is gone is
      # built from the newest revision of the same release that can be fetched.
      upstream=$(echo "$2" | sed 's/^[0-9]*://; s/-[^-]*$//')
      fetched=""
      for v in "$2" $(apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -rV); do
        case "$(echo "$v" | sed 's/^[0-9]*://')" in "$upstream"-*) ;; *) continue ;; esac
        rm -f "$1"_*
        if apt-get source --download-only "$1=$v" >&2; then
          fetched=$v
          break
        fi
      done
      [ -n "$fetched" ] || { echo "web-deps: no source of $1 $upstream can be fetched" >&2; exit 1; }
      [ "$fetched" = "$2" ] || echo "web-deps: $1 $2 cannot be fetched; building $fetched" >&2
      rm -rf "$dir.tmp"
      dpkg-source --no-check -x "$1"_*.dsc "$dir.tmp" >&2
      mv "$dir.tmp" "$dir"
    )
  fi
  echo "$dir"
}

# Configures one CMake project for the web, to be installed into $prefix.
cmake_configure() { # name source-dir cmake-args...
  name=$1 dir=$2
  shift 2
  build="$deps_dir/build/$name"
  mkdir -p "$deps_dir/build"
  emcmake cmake -S "$dir" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" >"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
}

# Configures, builds and installs one CMake project for the web into $prefix.
cmake_build() { # name source-dir cmake-args...
  name=$1 dir=$2
  build="$deps_dir/build/$name"
  cmake_configure "$@" || return 1
  cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
}

# Builds library $1 (source package $2, version from binary package $3) unless its stamp
# says it is built; the rest of the arguments go to cmake.
library() { # name source-package binary-package cmake-args...
  name=$1 package=$2 version=$(source_version "$3")
  shift 3
  stamp="$stamps/$name"
  want="$package $version recipe $recipe"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return 0
  fi
  start=$(date +%s)
  echo "web-deps: building $name from $package $version"
  dir=$(unpack "$package" "$version")
  if [ "${1:-}" = "--builder" ]; then
    builder=$2
    shift 2
    "$builder" "$name" "$dir" "$@"
  else
    cmake_build "$name" "$dir" "$@"
  fi
  echo "$want" >"$stamp"
  echo "web-deps: $name built in $(($(date +%s) - start)) s"
}

# zlib's CMake file wants a Windows resource Debian's source leaves out; its own configure
# script builds the static library.
zlib_build() { # name source-dir
  build="$deps_dir/build/$1"
  rm -rf "$build"
  mkdir -p "$deps_dir/build"
  cp -a "$2" "$build"
  (
    cd "$build"
    emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j"$jobs" libz.a &&
      emmake make install
  ) >"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
}
library zlib zlib zlib1g-dev --builder zlib_build

library libpng libpng1.6 libpng-dev \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"

# libjpeg-turbo's install wants its command-line tools, which the game does not need (and
# each costs a slow link): the library is built alone and installed by hand.
jpeg_build() { # name source-dir cmake-args...
  name=$1 dir=$2
  shift 2
  build="$deps_dir/build/$name"
  if ! { cmake_configure "$name" "$dir" "$@" &&
    cmake --build "$build" -j"$jobs" --target jpeg-static >>"$build.log" 2>&1; }; then
    tail -40 "$build.log"
    return 1
  fi
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$build/libjpeg.a" "$prefix/lib/"
  cp "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$build/jconfig.h" "$prefix/include/"
}
# CMake's type size probe misreads what emscripten makes of it (it finds a size_t of 9
# bytes), so the libraries that ask are told wasm32's sizes.
image_libraries() {
  library libjpeg libjpeg-turbo libjpeg62-turbo-dev --builder jpeg_build \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  library libtiff tiff libtiff-dev \
    -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
    -Dzlib=ON -Djpeg=ON -Dold-jpeg=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF \
    -Dwebp=OFF -Dlibdeflate=OFF -Dpixarlog=ON -Dcxx=OFF \
    -DZLIB_ROOT="$prefix" -DJPEG_INCLUDE_DIR="$prefix/include" \
    -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
    -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4
}

font_library() {
  # FreeType's own copy of zlib would clash with zlib's: it uses the one built above.
  library freetype freetype libfreetype-dev \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}

# Three chains that need nothing of each other build side by side (most of the time goes
# into starting the compiler, not into compiling): the picture formats, FreeType, SDL.
# Their sources are fetched one after the other first.
for fetch in tiff:libtiff-dev libjpeg-turbo:libjpeg62-turbo-dev freetype:libfreetype-dev libsdl2:libsdl2-dev \
  libsdl2-ttf:libsdl2-ttf-dev libsdl2-mixer:libsdl2-mixer-dev; do
  unpack "${fetch%%:*}" "$(source_version "${fetch#*:}")" >/dev/null
done
image_libraries &
images=$!
font_library &
fonts=$!
library sdl2 libsdl2 libsdl2-dev \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
wait "$images"
wait "$fonts"

library sdl2_ttf libsdl2-ttf libsdl2-ttf-dev \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON

library sdl2_mixer libsdl2-mixer libsdl2-mixer-dev \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_WAVE=ON

# Sources and build folders are not needed once the libraries are installed.
rm -rf "$src_dir" "$deps_dir/build"
web_cache_seal "$deps_dir"
use_cache
echo "web-deps: libraries ready in $prefix"
