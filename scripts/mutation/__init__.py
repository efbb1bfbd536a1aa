"""The parts of scripts/mutate: making mutants, building them, judging them
and reporting what the tests caught."""
