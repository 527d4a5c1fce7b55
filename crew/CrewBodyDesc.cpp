#include "crew/CrewBodyDesc.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/ErrorReport.h"
#include "engine/assets/FieldRange.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Debug.h"

#include <nlohmann/json.hpp>

#include <span>

namespace vyr {

namespace {

using engine::FieldRange;
using engine::HumanBone;
using engine::JsonReader;
using engine::Vector3;
using Turn = CrewBodyDesc::Turn;

constexpr double kMaxJoint = 3.0;    // m from the root
constexpr double kMaxAngle = 360.0;  // degrees

// The left side's image of a right-side turn: the pitch stays, the yaw and roll reverse.
Vector3 Mirrored(const Vector3& euler) { return {euler.x, -euler.y, -euler.z}; }

bool IsFinger(HumanBone b) { return int(b) >= engine::kFirstFingerBone; }

// The bone of a full name ("RightUpperArm"), or false.
bool BoneNamed(std::string_view name, HumanBone& out)
{
    for (int i = 0; i < engine::kHumanBoneCount; ++i)
        if (engine::HumanBoneName(HumanBone(i)) == name) {
            out = HumanBone(i);
            return true;
        }
    return false;
}

// The turns of one pose object; `fingers` says which bones it may name.
std::vector<Turn> ReadPose(const JsonReader& pose, bool fingers)
{
    std::vector<Turn> turns;
    if (!pose.Node() || !pose.Node()->is_object()) {
        if (pose.Present()) pose.Error("a pose is an object of bone names and Euler angles");
        return turns;
    }
    for (auto it = pose.Node()->begin(); it != pose.Node()->end(); ++it) {
        const std::string& name = it.key();
        Vector3 euler(0.0f);
        if (!pose.Read(name, euler, FieldRange::Signed(kMaxAngle))) continue;
        HumanBone bone{}, right{}, left{};
        if (BoneNamed(name, bone)) {
            if (IsFinger(bone) != fingers) {
                pose.Error(name, fingers ? "a hand pose turns only finger bones" : "a body pose turns no finger bones");
                continue;
            }
            turns.push_back({bone, euler});
        } else if (BoneNamed("Right" + name, right) && BoneNamed("Left" + name, left) && IsFinger(right) == fingers) {
            turns.push_back({right, euler});
            turns.push_back({left, Mirrored(euler)});
        } else {
            pose.Error(name, "names no " + std::string(fingers ? "finger" : "body") + " bone");
        }
    }
    return turns;
}

std::vector<Turn> Symmetric(std::initializer_list<std::pair<std::string_view, Vector3>> sideless)
{
    std::vector<Turn> turns;
    for (const auto& [name, euler] : sideless) {
        HumanBone bone{}, left{};
        if (BoneNamed(name, bone)) {
            turns.push_back({bone, euler});
        } else if (BoneNamed("Right" + std::string(name), bone) && BoneNamed("Left" + std::string(name), left)) {
            turns.push_back({bone, euler});
            turns.push_back({left, Mirrored(euler)});
        }
    }
    return turns;
}

} // namespace

CrewBodyDesc CrewBodyDesc::Defaults()
{
    CrewBodyDesc d;
    d.source = "built-in";
    // Thighs forward and a little apart, shins down to the pedals, arms forward and down.
    d.seated = Symmetric({{"UpperLeg", {-80.0f, 8.0f, 0.0f}},
                          {"LowerLeg", {55.0f, 0.0f, 0.0f}},
                          {"Foot", {25.0f, 0.0f, 0.0f}},
                          {"UpperArm", {50.0f, -5.0f, 0.0f}},
                          {"LowerArm", {-35.0f, -5.0f, 0.0f}}});
    // A back bent over a sight: the chest forward, the head raised back to look ahead.
    d.leaning = Symmetric({{"Spine", {39.0f, 0.0f, 0.0f}},
                           {"Chest", {47.0f, 0.0f, 0.0f}},
                           {"Neck", {-15.0f, 0.0f, 0.0f}},
                           {"Head", {-35.0f, 0.0f, 0.0f}}});
    // Fingers curl by pitching down toward the palm; the thumb crosses it by turning inward.
    d.hand[0] = Symmetric({{"ThumbProximal", {40.0f, 0.0f, 0.0f}}, {"ThumbDistal", {30.0f, 0.0f, 0.0f}}});
    d.hand[1] = Symmetric({{"ThumbProximal", {10.0f, -40.0f, 0.0f}}, {"ThumbDistal", {0.0f, -30.0f, 0.0f}}});
    d.hand[2] = Symmetric({{"FingersProximal", {80.0f, 0.0f, 0.0f}}, {"FingersDistal", {90.0f, 0.0f, 0.0f}}});
    d.hand[3] = Symmetric({{"IndexProximal", {70.0f, 0.0f, 0.0f}}, {"IndexDistal", {80.0f, 0.0f, 0.0f}}});
    return d;
}

CrewBodyDesc CrewBodyDesc::FromJson(const nlohmann::json& json, const std::string& file, engine::ErrorReport& report)
{
    CrewBodyDesc d = Defaults();
    const JsonReader r(json, file, report);
    r.Required("source", d.source);

    if (const JsonReader s = r.Child("skeleton"); s.Present()) {
        engine::HumanSkeletonDesc skeleton = d.skeleton;
        if (const JsonReader joints = s.Child("joints"); joints.Present() && joints.Node()->is_object())
            for (auto it = joints.Node()->begin(); it != joints.Node()->end(); ++it) {
                HumanBone bone{};
                if (!BoneNamed(it.key(), bone)) {
                    joints.Error(it.key(), "names no bone");
                    continue;
                }
                joints.Read(it.key(), skeleton.joint[size_t(bone)], FieldRange::Signed(kMaxJoint));
            }
        s.Read("eyes", skeleton.eyes, FieldRange::Signed(kMaxJoint));
        s.Read("seat", skeleton.seat, FieldRange::Signed(kMaxJoint));
        s.Read("handLength", skeleton.handLength, FieldRange::Between(0.05, 0.4));
        s.Read("footLength", skeleton.footLength, FieldRange::Between(0.05, 0.5));
        s.Read("headHeight", skeleton.headHeight, FieldRange::Between(0.1, 0.5));
        s.Read("fingerLength", skeleton.fingerLength, FieldRange::Between(0.01, 0.1));
        s.ReportUnknownFields({"joints", "eyes", "seat", "handLength", "footLength", "headHeight", "fingerLength"});
        std::string error;
        if (skeleton.Validate(error))
            d.skeleton = skeleton;
        else
            s.Error("joints", error + "; the built-in skeleton stands in");
    }

    if (const JsonReader c = r.Child("colours"); c.Present()) {
        Colours& k = d.colours;
        const std::pair<std::string_view, engine::Vector4*> fields[] = {
            {"suit", &k.suit},       {"helmet", &k.helmet},   {"face", &k.face},     {"goggleFrame", &k.goggleFrame},
            {"goggleLens", &k.goggleLens}, {"gloves", &k.gloves}, {"boots", &k.boots}, {"bootFur", &k.bootFur},
            {"pack", &k.pack},       {"harness", &k.harness},
        };
        std::vector<std::string_view> known;
        for (const auto& [name, colour] : fields) {
            c.Read(name, *colour, FieldRange::Fraction());
            known.push_back(name);
        }
        c.ReportUnknownFields(std::span<const std::string_view>(known));
    }

    if (const JsonReader l = r.Child("limbs"); l.Present()) {
        const FieldRange radius = FieldRange::Between(0.01, 0.2);
        l.Read("upperArm", d.limbs.upperArm, radius);
        l.Read("forearm", d.limbs.forearm, radius);
        l.Read("thigh", d.limbs.thigh, radius);
        l.Read("shin", d.limbs.shin, radius);
        l.Read("neck", d.limbs.neck, radius);
        l.ReportUnknownFields({"upperArm", "forearm", "thigh", "shin", "neck"});
    }

    if (const JsonReader p = r.Child("poses"); p.Present()) {
        if (p.Has("Seated")) d.seated = ReadPose(p.Child("Seated"), false);
        if (p.Has(kLeaning)) d.leaning = ReadPose(p.Child(kLeaning), false);
        std::vector<std::string_view> known = {"Seated", kLeaning};
        for (size_t i = 0; i < kHandParameters.size(); ++i) {
            if (p.Has(kHandParameters[i])) d.hand[i] = ReadPose(p.Child(kHandParameters[i]), true);
            known.push_back(kHandParameters[i]);
        }
        p.ReportUnknownFields(std::span<const std::string_view>(known));
    }
    r.ReportUnknownFields({"source", "skeleton", "colours", "limbs", "poses"});
    return d;
}

const CrewBodyDesc& CrewBodyDesc::Shipped()
{
    static const CrewBodyDesc shipped = [] {
        engine::AssetDatabase assets(engine::ContentFolder());
        engine::ErrorReport report;
        const nlohmann::json* json = assets.Load("crew/body", report);
        CrewBodyDesc d = json ? FromJson(*json, assets.FileOf("crew/body"), report) : Defaults();
        if (!report.Empty()) engine::Debug::LogError("crew body: " + report.ToString(), "crew/body");
        return d;
    }();
    return shipped;
}

} // namespace vyr
