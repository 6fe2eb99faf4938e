"""The level generator's modules: plan (themes, layout, the level table), track_objects,
scenery, ground and scene; generate.py writes their output."""
