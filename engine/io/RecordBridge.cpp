/*
 * Moves values between a reflected object and a Record by passing one of two visitors to the
 * object's field walk. The writer stores each supported field under its name; the reader finds
 * each field by name and assigns it back, remembering the first error. Both visitors live only for
 * the length of one call and hold references to the record they work on.
 */
#include "engine/io/RecordBridge.h"

#include "engine/core/Log.h"

namespace zw {

namespace {

// The case numbers are the positions of the alternatives in RecordValue, so reordering or
// extending that variant means changing this switch too.
const char* kindName(const RecordValue& v) {
    switch (v.index()) {
    case 0: return "bool";
    case 1: return "int32";
    case 2: return "float";
    default: return "string";
    }
}

class RecordWriter final : public Reflect {
public:
    explicit RecordWriter(Record& out) : out_(out) {}

    // The argument's type picks the variant alternative. A name listed twice ends up with the last
    // value, because set replaces.
    void visit(const char* name, bool& v) override { out_.set(name, v); }
    void visit(const char* name, std::int32_t& v) override { out_.set(name, v); }
    void visit(const char* name, float& v) override { out_.set(name, v); }
    void visit(const char* name, std::string& v) override { out_.set(name, v); }
    void visit(const char* name, Vec2&) override { unsupported(name, "Vec2"); }
    void visit(const char* name, Vec3&) override { unsupported(name, "Vec3"); }
    void visit(const char* name, Color&) override { unsupported(name, "Color"); }
    void visitRef(const char* name, RefBase&, const RefType&) override { unsupported(name, "reference"); }
    void visitAsset(const char* name, AssetHandle&, const char*) override { unsupported(name, "asset"); }
    // The callback is not run, so a nested struct gives one log line and none of its inner fields
    // are visited.
    void visitStruct(const char* name, const std::function<void(Reflect&)>&) override {
        unsupported(name, "struct");
    }
    void visitVector(const char* name, VectorAccess&) override { unsupported(name, "vector"); }

private:
    void unsupported(const char* name, const char* kind) {
        log(std::string("RecordBridge: field \"") + name + "\" of " + out_.className() + " is a " + kind +
            ", which a record cannot hold; not saved");
    }

    Record& out_;
};

// Fills the object in place. The walk cannot be stopped from here, so after a failure ok_ turns
// the remaining visits into no-ops while the object's reflect runs to its end.
class RecordReader final : public Reflect {
public:
    RecordReader(const Record& in, std::string* error) : in_(in), error_(error) {}

    bool ok() const { return ok_; }

    void visit(const char* name, bool& v) override { take(name, v, "bool"); }
    void visit(const char* name, std::int32_t& v) override { take(name, v, "int32"); }
    void visit(const char* name, float& v) override { take(name, v, "float"); }
    void visit(const char* name, std::string& v) override { take(name, v, "string"); }
    // Listing an unsupported kind fails the whole read, whatever the record contains, while the
    // writer only logs it.
    void visit(const char* name, Vec2&) override { unsupported(name, "Vec2"); }
    void visit(const char* name, Vec3&) override { unsupported(name, "Vec3"); }
    void visit(const char* name, Color&) override { unsupported(name, "Color"); }
    void visitRef(const char* name, RefBase&, const RefType&) override { unsupported(name, "reference"); }
    void visitAsset(const char* name, AssetHandle&, const char*) override { unsupported(name, "asset"); }
    void visitStruct(const char* name, const std::function<void(Reflect&)>&) override {
        unsupported(name, "struct");
    }
    void visitVector(const char* name, VectorAccess&) override { unsupported(name, "vector"); }

private:
    template <class T>
    void take(const char* name, T& out, const char* kind) {
        if (!ok_) return; // first error wins; later fields keep their values
        const RecordValue* v = in_.find(name);
        if (!v) return fail(std::string("field \"") + name + "\" is missing");
        const T* p = std::get_if<T>(v);
        if (!p)
            return fail(std::string("field \"") + name + "\" holds a " + kindName(*v) + ", expected a " + kind);
        // Assigned only once the name and kind both match, so a field that fails keeps the value
        // the object already had.
        out = *p;
    }

    void unsupported(const char* name, const char* kind) {
        fail(std::string("field \"") + name + "\" is a " + kind + ", which a record cannot hold");
    }

    void fail(const std::string& message) {
        // take has already checked ok_, but unsupported has not; this test stops it from replacing
        // the first message.
        if (!ok_) return;
        ok_ = false;
        if (error_) *error_ = in_.className() + ": " + message;
    }

    const Record& in_;
    std::string* error_;
    bool ok_ = true;
};

} // namespace

Record reflectToRecord(const std::string& className, const std::function<void(Reflect&)>& reflectFields) {
    Record record(className);
    RecordWriter writer(record);
    reflectFields(writer);
    return record;
}

bool reflectFromRecord(const Record& record, const std::function<void(Reflect&)>& reflectFields,
                       std::string* error) {
    RecordReader reader(record, error);
    reflectFields(reader);
    // The callback returns nothing, so the visitor's flag is the only sign of whether the walk
    // succeeded.
    return reader.ok();
}

} // namespace zw
