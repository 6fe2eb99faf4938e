"""The car generator's modules: catalogue (the cars as delivered), shell (the painted body mesh
and its livery), car (a car template in named steps) and test_ground; generate.py writes them."""
