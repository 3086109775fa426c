# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DKELVORA_WERROR=ON
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-asan bench bench-compare bench-headless clean screenshots balance fuzz web serve-web

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/kelvora $(ARGS)

# Tests that draw need a display; a virtual one (Xvfb with Mesa's software renderer) serves.
test: build
	SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, in
# a build folder of its own (shared with scripts/soak.sh). Any report fails the test it came
# from. tests/sanitizers/lsan.supp holds the only leaks allowed: the system's, never ours.
ASAN_BUILD ?= build-asan
# Warnings do not stop this build: GCC's uninitialised-use analysis reports false alarms inside
# the standard library's std::function once the sanitizers instrument it; the plain build is
# the one that holds the code to zero warnings.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" $(CMAKE_FLAGS) \
	  -DKELVORA_WERROR=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  xvfb-run -a -s "-screen 0 1080x1920x24" \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# libFuzzer over every parser of outside data (fuzz/targets), FUZZ_SECONDS each, with clang's
# ASan and UBSan; findings go to $(FUZZ_BUILD)/crashes. FUZZ_TARGETS picks some (default: all).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	@bash scripts/install-deps.sh --fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DKELVORA_FUZZ=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

bench: build
	SDL_AUDIODRIVER=dummy ./$(BUILD)/kelvora_bench $(ARGS)

# The race benchmark and the general-engine peer's race, interleaved, and their ratio. The peer
# lives outside the repository (PEER_DIR=/path/to/its/checkout); without it the target says so
# and skips.
PEER_DIR ?=
bench-compare: build
	@bash scripts/bench-compare.sh "$(PEER_DIR)" "$(BUILD)"

# The headless game as whole processes: speed against real time, peak memory, exec to the first
# frame (scripts/bench-headless.sh; RUNS=N). Pin it: taskset -c 0-3 make bench-headless.
bench-headless: build
	@bash scripts/install-deps.sh --bench
	@bash scripts/bench-headless.sh "$(BUILD)"

# The balance lab: many autoplayed races per level, fanned over the cores (tools/balance --help).
balance: build
	python3 tools/balance $(ARGS)

screenshots: build
	bash scripts/take-screenshots.sh

# The browser build (docs/web.md): build-web/site for any static web server, build-web/kelvora-node
# for Node.js. The first run builds the wasm libraries into /var/cache/kelvora-web; later ones
# build only the game.
WEB_BUILD ?= build-web
web:
	@bash scripts/web/build-web.sh $(WEB_BUILD) $(JOBS)

HOST ?= 127.0.0.1
PORT ?= 8080
serve-web: web
	python3 scripts/web/serve.py --host $(HOST) --port $(PORT) $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
