# The two set-up commands of the README. Each installs what it needs first.
.PHONY: test bench fuzz deps

deps:
	@scripts/install-deps

test: deps
	cmake --preset debug
	cmake --build --preset debug
	ctest --preset debug
	scripts/run-fuzz 3

bench: deps
	cmake --preset release
	cmake --build --preset release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# Each fuzz target for a minute on its corpus (the test command runs them for a few seconds).
fuzz: deps
	scripts/run-fuzz 60
