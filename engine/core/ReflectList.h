// Lists of fields and methods whose scene-file name is the member's own name, written once:
//   ZW_FIELDS(r, musicVolume, effectsVolume);          // r.field("musicVolume", musicVolume); ...
//   ZW_METHODS(r, OptionsPanel, bindKey, bindPad);     // r.method("bindKey", &OptionsPanel::bindKey); ...
// They expand to the same calls in the same order, so what scene files and dumps see is the
// order of the list. A field stored under another name keeps its own r.field("name", member).
#pragma once

// A for-each over up to 256 members: the nested expansions rescan the list 4^4 times, and each
// rescan lets it take one more step.
#define ZW_REFLECT_EXPAND(...)                                                                               \
    ZW_REFLECT_EXPAND4(ZW_REFLECT_EXPAND4(ZW_REFLECT_EXPAND4(ZW_REFLECT_EXPAND4(__VA_ARGS__))))
#define ZW_REFLECT_EXPAND4(...)                                                                              \
    ZW_REFLECT_EXPAND3(ZW_REFLECT_EXPAND3(ZW_REFLECT_EXPAND3(ZW_REFLECT_EXPAND3(__VA_ARGS__))))
#define ZW_REFLECT_EXPAND3(...)                                                                              \
    ZW_REFLECT_EXPAND2(ZW_REFLECT_EXPAND2(ZW_REFLECT_EXPAND2(ZW_REFLECT_EXPAND2(__VA_ARGS__))))
#define ZW_REFLECT_EXPAND2(...)                                                                              \
    ZW_REFLECT_EXPAND1(ZW_REFLECT_EXPAND1(ZW_REFLECT_EXPAND1(ZW_REFLECT_EXPAND1(__VA_ARGS__))))
#define ZW_REFLECT_EXPAND1(...) __VA_ARGS__
#define ZW_REFLECT_PARENS ()
#define ZW_REFLECT_FOR_EACH(step, r, owner, ...)                                                             \
    __VA_OPT__(ZW_REFLECT_EXPAND(ZW_REFLECT_FOR_EACH_NEXT(step, r, owner, __VA_ARGS__)))
#define ZW_REFLECT_FOR_EACH_NEXT(step, r, owner, member, ...)                                                \
    step(r, owner, member)                                                                                   \
        __VA_OPT__(; ZW_REFLECT_FOR_EACH_AGAIN ZW_REFLECT_PARENS(step, r, owner, __VA_ARGS__))
#define ZW_REFLECT_FOR_EACH_AGAIN() ZW_REFLECT_FOR_EACH_NEXT

#define ZW_REFLECT_FIELD_STEP(r, owner, member) r.field(#member, member)
#define ZW_REFLECT_METHOD_STEP(r, owner, member) r.method(#member, &owner::member)

#define ZW_FIELDS(r, ...) ZW_REFLECT_FOR_EACH(ZW_REFLECT_FIELD_STEP, r, , __VA_ARGS__)
#define ZW_METHODS(r, Class, ...) ZW_REFLECT_FOR_EACH(ZW_REFLECT_METHOD_STEP, r, Class, __VA_ARGS__)
