# The set-up commands of the README. Each installs what it needs first.
.PHONY: test bench fuzz deps run

deps:
	@scripts/install-deps

test: deps
	cmake --preset debug
	cmake --build --preset debug
	ctest --preset debug
	scripts/run-fuzz 3

# The launcher over a fresh copy of the demo home, until interrupted.
run:
	@scripts/run-demo

bench: deps
	cmake --preset release
	cmake --build --preset release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Each fuzz target for a minute on its corpus (the test command runs them for a few seconds).
fuzz: deps
	scripts/run-fuzz 60
