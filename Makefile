# Lumigrid — the two commands a fresh machine needs are `make play` and `make test`.
# Both install what is missing (scripts/install-deps), configure and build first.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

SANITIZE_DIR ?= build-sanitize
SANITIZERS ?= address,undefined
SUPP := $(CURDIR)/scripts/sanitizers
# Any report fails the test that made it: ASan and UBSan abort, LeakSanitizer exits non-zero.
SANITIZE_ENV := ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(SUPP)/lsan.supp:print_suppressions=0

.PHONY: all deps configure build test test-sanitize fuzz play bench clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DLUMIGRID_WERROR=ON $(CMAKE_FLAGS)

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The fast lane first (everything but the whole-program and load tests, about a minute), so that a
# broken change fails early; then the whole programs and the load tests. The browser build's test
# runs too wherever emscripten and Chromium are installed (install-deps installs both).
SLOW_LABELS := e2e|load

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600 -LE "$(SLOW_LABELS)"
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600 -L "$(SLOW_LABELS)"
	@if command -v emcc >/dev/null && command -v chromium >/dev/null; then $(MAKE) --no-print-directory test-web; \
	else echo "test-web skipped: emcc or chromium is not installed (scripts/install-deps installs both)"; fi

# The game as a web page in $(BUILD_DIR)/web, served by `lumigrid-server --web $(BUILD_DIR)/web`.
web: deps
	JOBS=$(JOBS) WEB_OUT=$(CURDIR)/$(BUILD_DIR)/web bash scripts/build-web

# Plays the page in headless Chromium against lumigrid-server on loopback.
test-web: build web
	node tests/web/code_samples_test.mjs --levels $(BUILD_DIR)/lumigrid-levels --page-tool $(BUILD_DIR)/web-build/lumigrid-code-samples.js
	node tests/web/play_test.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web
	node tests/web/page_test.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web
	node tests/web/play_code_test.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web --levels $(BUILD_DIR)/lumigrid-levels
	node tests/web/language_test.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web
	node tests/web/keys_zoom_test.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web

# Transfer size, load time and frame time of the page.
bench-web: build web
	node tests/web/bench_web.mjs --server $(BUILD_DIR)/lumigrid-server --web $(BUILD_DIR)/web

# The whole suite built with AddressSanitizer and UBSan, in its own build folder; only what ctest
# runs is built there (no benchmarks, no kill test).
test-sanitize: deps
	@[ -f $(SANITIZE_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DLUMIGRID_WERROR=ON -DLUMIGRID_SANITIZE=$(SANITIZERS) -DLUMIGRID_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target lumigrid_tests
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) --timeout 900 -LE "$(SLOW_LABELS)"
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) --timeout 900 -L "$(SLOW_LABELS)"

# libFuzzer targets for every reader of outside input (FUZZ_SECONDS each, default 600) and the
# client kill test (50 rounds; FUZZ_LONG=1 for 1000). See scripts/fuzz.
fuzz: build
	JOBS=$(JOBS) BUILD_DIR=$(BUILD_DIR) bash scripts/fuzz

# Only what playing needs: the game (with its embedded server), not the tests and benchmarks.
play: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target lumigrid
	$(BUILD_DIR)/lumigrid $(ARGS)

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
