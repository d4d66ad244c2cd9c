"""What the benchmark scripts share: the services they start, the program's window seen through
its pixels, readings from /proc and the report's figures. Each script keeps its own measurements."""
