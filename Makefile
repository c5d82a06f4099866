# The two commands: `make play` and `make test`. Each installs what is missing first.
BUILD_DIR   ?= build
RELEASE_DIR := $(BUILD_DIR)/release
ASAN_DIR    := $(BUILD_DIR)/asan
FUZZ_DIR    := $(BUILD_DIR)/fuzz
WEB_DIR     := $(BUILD_DIR)/web
# A link to the web libraries, built once per machine into the cache (scripts/web-deps.sh).
WEB_DEPS    := $(BUILD_DIR)/web-deps
WEB_BUILD   := $(BUILD_DIR)/web-build
# emscripten as `make web` runs it: this clone's writable cache, and acorn where Debian keeps it.
WEB_ENV     := EM_CACHE=$(CURDIR)/$(BUILD_DIR)/emcache EM_FROZEN_CACHE=0 NODE_PATH=/usr/share/nodejs
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
CMAKE_GEN   := -G Ninja

SANITIZER_ENV := ASAN_OPTIONS=max_allocation_size_mb=512:detect_leaks=1:abort_on_error=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps build play package test test-plain test-asan test-fuzz test-web fuzz fuzz-build bench clean screenshots \
        web web-toolchain

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j$(JOBS)

# Starts the game from its runtime folder (the folder holding gui.style and data/).
play: build
	cd $(RELEASE_DIR)/runtime && ../tromml

# The Debian package, $(RELEASE_DIR)/tromml_<version>_<arch>.deb.
package: build
	cd $(RELEASE_DIR) && cpack -G DEB

test: deps test-plain test-asan test-fuzz test-web

test-plain:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j$(JOBS)
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B $(ASAN_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTROMML_SANITIZE=ON -DTROMML_BUILD_BENCH=OFF
	cmake --build $(ASAN_DIR) -j$(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure -j$(JOBS)

# The game as a web page in $(WEB_DIR): index.html and what it loads. The libraries are
# built for the web once per machine, outside the clone, and $(WEB_DEPS) links to them; the
# runtime folder comes from the desktop build.
web-toolchain:
	@./scripts/install-web-deps.sh

web: deps web-toolchain
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j$(JOBS) --target default_art campaign tromml web_icons
	$(WEB_ENV) JOBS=$(JOBS) ./scripts/web-deps.sh $(WEB_DEPS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) \
	  -DCMAKE_BUILD_TYPE=Release -DTROMML_WEB_DEPS=$(CURDIR)/$(WEB_DEPS) \
	  -DTROMML_WEB_RUNTIME=$(CURDIR)/$(RELEASE_DIR)/runtime \
	  -DTROMML_WEB_ICONS=$(CURDIR)/$(RELEASE_DIR)/web-icons -DTROMML_WEB_OUTPUT=$(CURDIR)/$(WEB_DIR)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

# The page in headless chromium (tests/web): menu, a game, sound, replays both ways; then
# its journeys in chromium, Firefox ESR and WebKitGTK, one line a journey and engine.
test-web: web
	cmake --build $(RELEASE_DIR) -j$(JOBS) --target web_recording web_editing_recording web_shared_frames
	./tests/web/run_web_test.sh $(WEB_DIR) $(RELEASE_DIR)

# The readers' fuzzers (fuzz/): a clang build of their own.
fuzz-build:
	cmake -S fuzz -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j$(JOBS)

# Every seed once, then each fuzzer for 10 s from its seeds.
test-fuzz: fuzz-build
	./fuzz/run_fuzzers.sh $(FUZZ_DIR) replay
	./fuzz/run_fuzzers.sh $(FUZZ_DIR) 10 fresh

# Each fuzzer (or those in FUZZ_TARGETS) for FUZZ_SECONDS, growing its corpus in $(FUZZ_DIR)/corpus.
fuzz: deps fuzz-build
	FUZZ_TARGETS="$(FUZZ_TARGETS)" ./fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# Runs every benchmark of the release build.
bench: build
	@for b in $(RELEASE_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)

# The README's pictures, from the real game, the art tool and (once make test-web has built
# the page and its driver) the page on a phone; committed in docs/screenshots.
screenshots: build
	mkdir -p docs/screenshots
	./scripts/screenshots.sh docs/screenshots $(RELEASE_DIR)
	$(RELEASE_DIR)/tools/artgen --sheet docs/screenshots/art-sheet.png
	convert docs/screenshots/art-sheet.png +dither -colors 256 PNG8:docs/screenshots/art-sheet.png
