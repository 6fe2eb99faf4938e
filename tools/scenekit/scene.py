"""Building blocks of scene and template files: objects, the components every generator puts on
them, and the rounding that keeps the files short and stable. Enumerations are written by name
("shape": "Box"), as the engine's loader reads them."""

# Collider shapes (engine/physics/Collider.h).
BOX, SPHERE, CAPSULE, MESH = "Box", "Sphere", "Capsule", "Mesh"


def mat(name):
    return "materials/" + name


def rounded(v, places=3, plain_zero=True):
    """Floats rounded to `places` decimals, in lists and dicts too. With `plain_zero` a float
    that rounds to zero is written 0 (never 0.0 or -0.0)."""
    if isinstance(v, float):
        v = round(v, places)
        return 0 if plain_zero and v == 0 else v
    if isinstance(v, (list, tuple)):
        return [rounded(x, places, plain_zero) for x in v]
    if isinstance(v, dict):
        return {k: rounded(x, places, plain_zero) for k, x in v.items()}
    return v


def with_placement(o, pos, rot, scale, value):
    """Adds the placement that is given (position, rotation, scale, each through `value`) to o."""
    for key, v in (("position", pos), ("rotation", rot), ("scale", scale)):
        if v is not None:
            o[key] = value(v)
    return o


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, **extra):
    """A scene object; `extra` (id, tag, layer, active, ...) goes right after the name."""
    o = with_placement({"name": name, **extra}, pos, rot, scale, list)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(kind, *materials, **extra):
    """A MeshRenderer drawing the mesh `kind` ("cube", "cylinder", "meshes/...") in the materials."""
    return dict({"type": "MeshRenderer", "mesh": kind, "materials": [mat(m) for m in materials]}, **extra)


def shape(name, kind, pos, size, material, rot=None, **extra):
    """A primitive mesh placed and scaled: the usual way to model from cubes and cylinders."""
    return obj(name, pos, rot, size, [renderer(kind, material)], **extra)


def cube(name, pos, size, material, rot=None, **extra):
    return shape(name, "cube", pos, size, material, rot, **extra)


def collider(kind, **fields):
    return dict({"type": "Collider", "shape": kind}, **fields)


def box_collider(center=None, size=None, trigger=False):
    c = collider(BOX)
    if center is not None:
        c["center"] = list(center)
    if size is not None:
        c["size"] = list(size)
    if trigger:
        c["isTrigger"] = True
    return c


def body(mass, **extra):
    return dict({"type": "RigidBody", "mass": mass}, **extra)


def sound(clip, volume=0.2, **extra):
    return dict({"type": "SoundSource", "clip": "sounds/" + clip, "volume": volume}, **extra)


def blob(size, opacity=0.5, fade=2.0):
    """A soft shadow on the ground under a loose object, so it stands on the ground rather than
    floating over it."""
    return {"type": "BlobShadow", "size": list(size), "opacity": opacity, "fadeHeight": fade}


def instance(template, name, pos=None, rot=None, scale=None, **extra):
    """A placed copy of a template file; positions are rounded like everything else."""
    o = with_placement({"template": template, "name": name}, pos, rot, scale, lambda v: rounded(list(v)))
    o.update(extra)
    return o


def call(target, method, arg=None):
    """One entry of a wired event list (a button's onClick): `method` on `target`, with `arg`."""
    c = {"target": target, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def document(root):
    """A template file: its one root object, rounded."""
    return {"objects": [rounded(root)]}


def marked(command, objects, note=""):
    """A scene or template document whose first key says which script wrote it (the loader skips
    it), so nobody edits the file by hand."""
    return {"_generated": "written by " + command + note, "objects": objects}


def fixed(o):
    """Marks every mesh under o as scenery that stays put, so the renderer merges it with its
    neighbours instead of drawing each part on its own. Returns o."""
    if isinstance(o, dict):
        if o.get("type") == "MeshRenderer":
            o["isStatic"] = True
        for v in o.values():
            fixed(v)
    elif isinstance(o, list):
        for v in o:
            fixed(v)
    return o


