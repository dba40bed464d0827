# Thin front door: every target installs what it needs first.
JOBS ?= $(shell nproc)

.PHONY: deps app play test test-balance test-long bench fuzz release dev web site-extras serve test-web clean

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Only the game and what it links: no tests, no benchmarks.
app: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target deckhands

play: app
	@build/release/app/deckhands

# The suite twice: under the sanitizers, and optimised as players get it, where the
# allocator and the optimiser can show faults the sanitized build hides.
test: deps
	@cmake --preset ci >/dev/null
	@cmake --build --preset ci -j $(JOBS)
	@ctest --preset ci -j $(JOBS)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@ctest --preset release -j $(JOBS)

# The balance test's long form: sixty levels from a fresh install for seeds 1 to 3, held
# to the pacing targets of docs/balance.md. A few minutes, so it stands apart from the suite.
test-balance: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target deckhands_tests
	@build/release/tests/deckhands_tests --gtest_also_run_disabled_tests \
		--gtest_filter='DISABLED_SixtyLevels/AutoplayBalance.*'

# A thousand levels of the autoplay from a fresh install: no run may hang and no level
# stall. It takes tens of minutes, so it stands apart from the suite.
test-long: app
	@scripts/autoplay-long

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS (60 unless given) each, seeded with the real files;
# not part of test.
fuzz:
	@scripts/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz

bench: release
	@build/release/bench/deckhands_bench

# The page for phones, in build/web/; prints the download's size and fails over budget.
# The icons are drawn by the native build's renderer; the service worker is stamped last.
web: deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@$(MAKE) --no-print-directory site-extras SITE=build/web

site-extras:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target deckhands_icons
	@build/release/tools/deckhands_icons $(SITE)
	@node web/stamp-site.mjs $(SITE)

# Serves build/web/ to every device on the network, for a phone to open.
PORT ?= 8080
serve: web
	@echo "serving build/web on port $(PORT): open http://<this machine's address>:$(PORT)/ on the phone"
	@cd build/web && python3 -m http.server $(PORT) --bind 0.0.0.0

# The page in a real browser (Debian's chromium, headless) and the same program's
# autoplay under node against the native one; built at -O2, which is quicker to link.
test-web: deps
	@cmake --preset web-ci >/dev/null
	@cmake --build --preset web-ci -j $(JOBS)
	@$(MAKE) --no-print-directory site-extras SITE=build/web-ci
	@cmake --build --preset release -j $(JOBS) --target deckhands
	@web/tests/autoplay-matches-native.sh build/release/app/deckhands build/web-ci/deckhands.js
	@node web/tests/browser-test.mjs build/web-ci

clean:
	rm -rf build
