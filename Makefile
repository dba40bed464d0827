# Thin front door: every target installs what it needs first.
JOBS ?= $(shell nproc)

.PHONY: deps play test bench fuzz release dev clean

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: release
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

clean:
	rm -rf build
