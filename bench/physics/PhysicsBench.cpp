// Per-step cost of the physics a race needs: one car on four ray-cast wheels driving down a
// 3,000-unit ground strip past N kinematic trigger boxes, (all) with every box in the world, and
// (near) with only the boxes within 100 units of the car switched on by a linear scan each step
// (both versions scan packed lists of where the boxes stand and whether they are on, as a
// culler would keep them, and switch only the boxes that cross the line).
// The same scene runs twice: through the engine (scene objects, RigidBody, Collider,
// PhysicsWheel, World frames) and as a bare Bullet program written here, both built side by
// side and stepped in turns, so a busy machine slows both alike.
//
//     build-dir/bench/physics/bench_physics
//
// Prints Google Benchmark's table, then one line per N and case with both figures, then one
// JSON line per figure. Then the load case (LoadStatics): N static colliders in one place,
// loaded through the engine and into bare Bullet, milliseconds.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kLength = 3000, kHalfWidth = 10, kTile = 100;
constexpr float kNear = 100;
constexpr float kCarMass = 1200, kRadius = 0.35f, kTravel = 0.3f;
constexpr float kCruise = 25;          // units/s the driver holds
constexpr float kStartZ = 50, kWrapZ = kLength - 50;
const float kMounts[4][3] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Box placement: spread along the strip, scattered across it so the car meets some of them.
struct Placement {
    float x, z;
};
std::vector<Placement> placements(int n) {
    std::vector<Placement> out;
    std::uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 2 * (kHalfWidth - 1);
        out.push_back({x, (i + 0.5f) * kLength / n});
    }
    return out;
}

// Ground strip: quads of kTile along z, two triangles each.
void stripMesh(std::vector<float>& xyz, std::vector<int>& tris) {
    const int tiles = static_cast<int>(kLength / kTile);
    for (int i = 0; i <= tiles; ++i) {
        const float z = i * kTile;
        xyz.insert(xyz.end(), {-kHalfWidth, 0, z, kHalfWidth, 0, z});
    }
    for (int i = 0; i < tiles; ++i) {
        const int a = 2 * i, b = a + 1, d = a + 2, e = a + 3;
        tris.insert(tris.end(), {a, d, b, b, d, e});
    }
}

float driveTorque(float forwardSpeed) { return forwardSpeed < kCruise ? 400.0f : 0.0f; }

// ---------------------------------------------------------------------------------------------
// The engine's version.

struct EngineScene {
    zw::World world;
    zw::PhysicsWorld& physics = world.addSystem<zw::PhysicsWorld>();
    zw::SceneObject* car = nullptr;
    zw::RigidBody* body = nullptr;
    zw::PhysicsWheel* wheels[4] = {};
    std::vector<zw::SceneObject*> boxes;
    std::vector<float> boxZ; // where each box stands along the strip, for the scan
    std::vector<char> on;    // what the scan last switched each box to
    bool cull;

    EngineScene(int n, bool near) : cull(near) {
        zw::SceneObject& g = world.create("Ground");
        auto& gc = g.add<zw::Collider>();
        gc.shape = zw::ColliderShape::Mesh;
        std::vector<float> xyz;
        stripMesh(xyz, gc.triangles);
        for (std::size_t i = 0; i < xyz.size(); i += 3) gc.vertices.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});

        car = &world.create("Car");
        car->transform().setPosition({0, 0.45f, kStartZ});
        zw::SceneObject& shell = world.create("Shell", car);
        shell.transform().setLocalPosition({0, 0.5f, 0});
        auto& sc = shell.add<zw::Collider>();
        sc.size = {1.6f, 0.4f, 3.8f};
        for (int i = 0; i < 4; ++i) {
            zw::SceneObject& w = world.create("Wheel", car);
            w.transform().setLocalPosition({kMounts[i][0], kMounts[i][1], kMounts[i][2]});
            auto& pw = w.add<zw::PhysicsWheel>();
            pw.radius = kRadius;
            pw.suspensionDistance = kTravel;
            wheels[i] = &pw;
        }
        body = &car->add<zw::RigidBody>();
        body->mass = kCarMass;

        for (const Placement& p : placements(n)) {
            zw::SceneObject& b = world.create("Box");
            b.transform().setPosition({p.x, 0.5f, p.z});
            auto& c = b.add<zw::Collider>();
            c.isTrigger = true;
            b.add<zw::RigidBody>().isKinematic = true;
            boxes.push_back(&b);
            boxZ.push_back(p.z);
        }
        on.assign(boxes.size(), 1);
    }

    void step() {
        const float vz = body->velocity().z;
        wheels[2]->motorTorque = wheels[3]->motorTorque = driveTorque(vz);
        zw::Transform& t = car->transform();
        if (t.position().z > kWrapZ) t.setPosition({t.position().x, t.position().y, kStartZ});
        if (cull) {
            const float cz = t.position().z;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const char want = std::fabs(boxZ[i] - cz) < kNear;
                if (want == on[i]) continue;
                on[i] = want;
                boxes[i]->setActive(want);
            }
        }
        world.frame(kDt);
    }
    float speed() const { return body->velocity().z; }
};

// ---------------------------------------------------------------------------------------------
// Bare Bullet: the same shapes, the same four ray casts, and the same new-touch bookkeeping.

struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<float> xyz;
    std::vector<int> tris;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btCollisionObject ground;

    btBoxShape shellShape{btVector3(0.8f, 0.2f, 1.9f)};
    btCompoundShape carShape;
    btDefaultMotionState carMotion;
    std::unique_ptr<btRigidBody> car;
    float omega[4] = {};

    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    std::vector<char> in;
    std::vector<float> boxZ;
    bool cull;
    std::unordered_set<std::uint64_t> touching, next;
    std::size_t newTouches = 0;

    BareScene(int n, bool near) : cull(near) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        stripMesh(xyz, tris);
        arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(tris.size() / 3), tris.data(), 3 * sizeof(int),
                                                              static_cast<int>(xyz.size() / 3), xyz.data(), 3 * sizeof(float));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        ground.setCollisionShape(groundShape.get());
        ground.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), &shellShape);
        btVector3 inertia;
        carShape.calculateLocalInertia(kCarMass, inertia);
        carMotion.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, kStartZ)));
        car = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kCarMass, &carMotion, &carShape, inertia));
        car->setActivationState(DISABLE_DEACTIVATION);
        car->setCcdMotionThreshold(0.1f);
        car->setCcdSweptSphereRadius(0.16f);
        world.addRigidBody(car.get());

        for (const Placement& p : placements(n)) {
            auto ms = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.5f, p.z)));
            auto rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, ms.get(), &boxShape));
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
            motions.push_back(std::move(ms));
            boxZ.push_back(p.z);
            boxes.push_back(std::move(rb));
        }
        in.assign(boxes.size(), 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) setIn(i, !cull);
    }
    ~BareScene() {
        for (std::size_t i = 0; i < boxes.size(); ++i) setIn(i, false);
        world.removeRigidBody(car.get());
        world.removeCollisionObject(&ground);
    }

    void setIn(std::size_t i, bool on) {
        if (in[i] == on) return;
        in[i] = on;
        if (on) world.addRigidBody(boxes[i].get());
        else world.removeRigidBody(boxes[i].get());
    }

    struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const btCollisionObject* self = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            return o != self && o->hasContactResponse();
        }
    };

    void wheels(float motor) {
        const btTransform& t = car->getWorldTransform(); // centre of mass at the body origin
        const btVector3 up = t.getBasis().getColumn(1), fwd = t.getBasis().getColumn(2), right = t.getBasis().getColumn(0);
        const float m = kCarMass / 4, inertia = 0.5f * 20 * kRadius * kRadius;
        for (int i = 0; i < 4; ++i) {
            const btVector3 from = t * btVector3(kMounts[i][0], kMounts[i][1], kMounts[i][2]);
            const btVector3 to = from - up * (kTravel + kRadius);
            WheelRay ray(from, to);
            ray.self = car.get();
            world.rayTest(from, to, ray);
            if (!ray.hasHit()) continue;
            const btVector3 p = ray.m_hitPointWorld;
            const float x = std::clamp(ray.m_closestHitFraction * (kTravel + kRadius) - kRadius, 0.0f, kTravel);
            const btVector3 v = car->getVelocityInLocalPoint(p - car->getCenterOfMassPosition());
            const float load = std::max(35000 * (0.5f * kTravel - x) - 4500 * v.dot(up), 0.0f);
            const btVector3 n = ray.m_hitNormalWorld;
            const btVector3 f = (fwd - n * fwd.dot(n)).normalized();
            const btVector3 s = n.cross(f);
            const float vLong = v.dot(f), vLat = v.dot(s);
            const float torque = i >= 2 ? motor : 0;
            float P = ((omega[i] + torque / inertia * kDt) * kRadius - vLong) / (kRadius * kRadius / inertia + 1 / m);
            P = std::clamp(P, -load * kDt, load * kDt);
            omega[i] = omega[i] + torque / inertia * kDt - P * kRadius / inertia;
            const float Pl = std::clamp(-vLat * m, -load * kDt, load * kDt);
            car->applyForce(up * load + f * (P / kDt) + s * (Pl / kDt), p - car->getCenterOfMassPosition());
        }
        (void)right;
    }

    void contacts() {
        next.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                if (m->getContactPoint(k).getDistance() > 0.01f) continue;
                const auto a = reinterpret_cast<std::uintptr_t>(m->getBody0()), b = reinterpret_cast<std::uintptr_t>(m->getBody1());
                const std::uint64_t key = (std::uint64_t(std::min(a, b)) << 32) ^ std::uint64_t(std::max(a, b));
                if (next.insert(key).second && !touching.count(key)) ++newTouches;
                break;
            }
        }
        touching.swap(next);
    }

    void step() {
        btTransform t = car->getWorldTransform();
        if (t.getOrigin().z() > kWrapZ) {
            t.getOrigin().setZ(kStartZ);
            car->setWorldTransform(t);
            car->setInterpolationWorldTransform(t);
        }
        if (cull) {
            const float cz = t.getOrigin().z();
            for (std::size_t i = 0; i < boxes.size(); ++i)
                setIn(i, std::fabs(boxZ[i] - cz) < kNear);
        }
        wheels(driveTorque(car->getLinearVelocity().z()));
        world.stepSimulation(kDt, 0);
        contacts();
    }
    float speed() const { return car->getLinearVelocity().z(); }
};

// Both versions of one scene, stepped in turns of kBlock steps each, so whatever else the
// machine is doing falls on both alike and the ratio stays meaningful.
constexpr int kBlock = 25;

void pair(benchmark::State& state, bool near) {
    const int n = static_cast<int>(state.range(0));
    EngineScene engine(n, near);
    BareScene bare(n, near);
    for (int i = 0; i < 1000; ++i) { // up to speed, the standing boxes asleep
        engine.step();
        bare.step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration inEngine{}, inBare{};
    std::int64_t steps = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) engine.step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) bare.step();
        inEngine += t1 - t0;
        inBare += Clock::now() - t1;
        steps += kBlock;
    }
    const auto us = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(steps); };
    state.counters["engine_us"] = us(inEngine);
    state.counters["bare_us"] = us(inBare);
    // Both cars must really be driving (near the cruising speed) for the figures to mean much.
    state.counters["engine_speed"] = engine.speed();
    state.counters["bare_speed"] = bare.speed();
}

void BM_All(benchmark::State& s) { pair(s, false); }
void BM_Near(benchmark::State& s) { pair(s, true); }

BENCHMARK(BM_All)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Near)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Loading: N static box colliders all in one place (props stacked at a spawn point, a tile set
// built over itself), created as scene objects and filed into Bullet by the first frame; and
// the same boxes added to a bare Bullet world as static objects, then one step. Statics never
// meet statics, so none of this needs to look at pairs of them.

double loadEngine(int n, double& unloadMs) {
    using Clock = std::chrono::steady_clock;
    auto world = std::make_unique<zw::World>();
    world->addSystem<zw::PhysicsWorld>();
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) world->create("Prop").add<zw::Collider>();
    world->frame(kDt);
    const auto t1 = Clock::now();
    world.reset();
    unloadMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double loadBare(int n) {
    using Clock = std::chrono::steady_clock;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    world.setForceUpdateAllAabbs(false); // as the race scene above: statics filed asleep, never updated
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> props;
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        props.push_back(std::make_unique<btCollisionObject>());
        props.back()->setCollisionShape(&shape);
        props.back()->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(props.back().get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    world.stepSimulation(kDt, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    for (auto& p : props) world.removeCollisionObject(p.get());
    return ms;
}

void BM_LoadStatics(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double engine = 0, bare = 0, unload = 0;
    for (auto _ : state) {
        double u = 0;
        engine += loadEngine(n, u);
        unload += u;
        bare += loadBare(n);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["unload_ms"] = unload / runs;
}

BENCHMARK(BM_LoadStatics)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Collects the per-step times so both columns can be printed side by side.
class Collector final : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double engine = 0, bare = 0;
    };
    std::map<std::string, Figures> us; // "Near/1000" → µs per step of each version
    struct Load {
        double engine = 0, bare = 0, unload = 0;
    };
    std::map<int, Load> loads; // by N: ms to load N statics (and to unload them, engine only)
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.benchmark_name();
            if (name.rfind("BM_", 0) == 0) name = name.substr(3);
            if (name.rfind("LoadStatics/", 0) == 0) {
                const int n = std::stoi(name.substr(12));
                loads[n] = {r.counters.at("engine_ms").value, r.counters.at("bare_ms").value,
                            r.counters.at("unload_ms").value};
                continue;
            }
            auto e = r.counters.find("engine_us"), b = r.counters.find("bare_us");
            if (e == r.counters.end() || b == r.counters.end()) continue;
            us[name] = {e->second.value, b->second.value};
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\nper physics step, microseconds\n%-6s %7s %12s %12s %8s\n", "case", "N", "engine", "bare Bullet", "ratio");
    const char* cases[2] = {"All", "Near"};
    for (const char* c : cases)
        for (int n : {100, 1000, 10000}) {
            auto f = collector.us.find(std::string(c) + "/" + std::to_string(n));
            if (f == collector.us.end()) continue;
            std::printf("%-6s %7d %12.1f %12.1f %8.2f\n", c, n, f->second.engine, f->second.bare, f->second.engine / f->second.bare);
        }
    for (const char* c : cases)
        for (int n : {100, 1000, 10000}) {
            auto f = collector.us.find(std::string(c) + "/" + std::to_string(n));
            if (f == collector.us.end()) continue;
            std::printf("{\"bench\": \"physics_step\", \"case\": \"%s\", \"n\": %d, \"engine_us\": %.2f, \"bare_us\": %.2f, \"ratio\": %.3f}\n",
                        c[0] == 'A' ? "all" : "near", n, f->second.engine, f->second.bare, f->second.engine / f->second.bare);
        }
    for (const auto& [n, l] : collector.loads) {
        std::printf("\nloading %d static colliders in one place, milliseconds\n%12s %12s %12s\n", n, "engine", "bare Bullet",
                    "engine unload");
        std::printf("%12.1f %12.1f %12.1f\n", l.engine, l.bare, l.unload);
        std::printf("{\"bench\": \"physics_load_statics\", \"n\": %d, \"engine_ms\": %.1f, \"bare_ms\": %.1f, "
                    "\"unload_ms\": %.1f}\n",
                    n, l.engine, l.bare, l.unload);
    }
    benchmark::Shutdown();
    return 0;
}
