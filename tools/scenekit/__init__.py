"""The shared kit of the scripts that write the game's scene, template and mesh files:

    scenekit.files   the write-or---check loop every generator ends with, and the file formats
    scenekit.scene   objects, components and rounding for scene and template files
    scenekit.ui      the UI palette and the canvas helpers (one rect() for every screen)
    scenekit.levels  the level table (tools/levels.json) the level, menu and texture generators read

A generator puts the tools folder on its path and imports what it needs:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    from scenekit import files, scene, ui
"""
