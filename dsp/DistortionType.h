#pragma once

#include <string>

namespace Morvane {

// The 42 distortion types. Program files store them by name, the host by a
// parameter value that the distortion unit turns into one of these ids.
enum DistortionTypeId : int {
    kDistortionLinear = 0,
    kDistortionCompressor = 1,
    kDistortionSoftKneeCompressor = 2,
    kDistortionLimiter = 3,
    kDistortionSoftKneeLimiter = 4,
    kDistortionWarmSaturation = 5,
    kDistortionClassicSaturation = 6,
    kDistortionHardOverload = 7,
    kDistortionMVSigmoid1Drive = 8,
    kDistortionMVSigmoid2Drive = 9,
    kDistortionMVSigmoid3Drive = 10,
    kDistortionBrontalFuzz = 11,
    kDistortionToskFuzz = 12,
    kDistortionVrnFuzz1 = 13,
    kDistortionVrnFuzz2 = 14,
    kDistortionSoftTubeDistort = 15,
    kDistortionTubeDistort = 16,
    kDistortionTransistor = 17,
    kDistortionFullClip = 18,
    kDistortionFuzzDrive1 = 19,
    kDistortionHardcoreFuzz1 = 20,
    kDistortionHardcoreFuzz2 = 21,
    kDistortionHardcoreFuzz3 = 22,
    kDistortionHardcoreFuzz4 = 23,
    kDistortionIndustrialFuzz1 = 24,
    kDistortionMorvaneDrive1 = 25,
    kDistortionMorvaneDrive2 = 26,
    kDistortionMorvaneDrive3 = 27,
    kDistortionMorvaneDrive4 = 28,
    kDistortionGlitchHoundFuzz1 = 29,
    kDistortionGlitchHoundFuzz2 = 30,
    kDistortionGlitchHoundFuzz3 = 31,
    kDistortionInvertAndDrive = 32,
    kDistortionBigBadDrive = 33,
    kDistortionBigFatDrive = 34,
    kDistortionViciousViper = 35,
    kDistortionAssKicking = 36,
    kDistortionTigersBlood = 37,
    kDistortionMadCat = 38,
    kDistortionPublicEnemy = 39,
    kDistortionThrashcore = 40,
    kDistortionMoreInProVersion = 41,
};

constexpr int kDistortionTypeCount = 42;

// The menu that lists a type: the root of the type menu or one of its
// categories, in the order the categories appear in the menu.
enum class DistortionTypeGroup : int {
    kRoot = 0,
    kFuzzy,
    kHardcore,
    kIndustrial,
    kCrunchy,
    kExperimental,
    kNoisy,
    kProducers,
    kMoreInProVersion,
};

constexpr int kDistortionTypeCategoryCount = 8; // the groups after the root

struct DistortionTypeInfo {
    const char* name; // display name, also the name program files carry
    int table;        // built-in curve bank table the type starts from
    DistortionTypeGroup menu;
    const char* olderName; // earlier display name still read, or nullptr
};

// In id order. Types 12 and 41 share table 13.
inline constexpr DistortionTypeInfo kDistortionTypes[kDistortionTypeCount] = {
    {"Linear", 0, DistortionTypeGroup::kRoot, nullptr},
    {"Compressor", 1, DistortionTypeGroup::kRoot, nullptr},
    {"Soft-Knee Compressor", 2, DistortionTypeGroup::kRoot, nullptr},
    {"Limiter", 3, DistortionTypeGroup::kRoot, nullptr},
    {"Soft-Knee Limiter", 4, DistortionTypeGroup::kRoot, nullptr},
    {"Warm Saturation", 5, DistortionTypeGroup::kRoot, nullptr},
    {"Classic Saturation", 6, DistortionTypeGroup::kRoot, nullptr},
    {"Hard-Overload", 7, DistortionTypeGroup::kRoot, nullptr},
    {"MVSigmoid1-Drive", 19, DistortionTypeGroup::kExperimental, nullptr},
    {"MVSigmoid2-Drive", 20, DistortionTypeGroup::kExperimental, nullptr},
    {"MVSigmoid3-Drive", 21, DistortionTypeGroup::kExperimental, nullptr},
    {"Brontal-Fuzz", 14, DistortionTypeGroup::kExperimental, nullptr},
    {"Tosk-Fuzz", 13, DistortionTypeGroup::kHardcore, nullptr},
    {"VRN-Fuzz 1", 15, DistortionTypeGroup::kHardcore, nullptr},
    {"VRN-Fuzz 2", 16, DistortionTypeGroup::kHardcore, nullptr},
    {"Soft-Tube-Distort", 18, DistortionTypeGroup::kRoot, nullptr},
    {"Tube-Distort", 17, DistortionTypeGroup::kRoot, nullptr},
    {"Transistor", 34, DistortionTypeGroup::kRoot, "Transistor 1"},
    {"Full-Clip", 8, DistortionTypeGroup::kRoot, nullptr},
    {"Fuzz-Drive1", 9, DistortionTypeGroup::kFuzzy, "Fuzz-Drive"},
    {"Hardcore-Fuzz1", 45, DistortionTypeGroup::kHardcore, nullptr},
    {"Hardcore-Fuzz2", 46, DistortionTypeGroup::kHardcore, nullptr},
    {"Hardcore-Fuzz3", 47, DistortionTypeGroup::kHardcore, nullptr},
    {"Hardcore-Fuzz4", 48, DistortionTypeGroup::kHardcore, nullptr},
    {"Industrial-Fuzz1", 49, DistortionTypeGroup::kIndustrial, nullptr},
    {"Morvane-Drive1", 41, DistortionTypeGroup::kExperimental, "Morvane-Drive"},
    {"Morvane-Drive2", 42, DistortionTypeGroup::kExperimental, nullptr},
    {"Morvane-Drive3", 43, DistortionTypeGroup::kExperimental, nullptr},
    {"Morvane-Drive4", 44, DistortionTypeGroup::kExperimental, nullptr},
    {"GlitchHound-Fuzz 1", 23, DistortionTypeGroup::kNoisy, nullptr},
    {"GlitchHound-Fuzz 2", 24, DistortionTypeGroup::kNoisy, nullptr},
    {"GlitchHound-Fuzz 3", 25, DistortionTypeGroup::kNoisy, nullptr},
    {"Invert-and-Drive", 38, DistortionTypeGroup::kExperimental, nullptr},
    {"Big-Bad-Drive", 27, DistortionTypeGroup::kCrunchy, nullptr},
    {"Big-Fat-Drive", 28, DistortionTypeGroup::kCrunchy, nullptr},
    {"ViciousViper", 29, DistortionTypeGroup::kCrunchy, nullptr},
    {"AssKicking", 30, DistortionTypeGroup::kCrunchy, nullptr},
    {"TigersBlood", 31, DistortionTypeGroup::kCrunchy, nullptr},
    {"MadCat", 32, DistortionTypeGroup::kCrunchy, nullptr},
    {"Public Enemy/U:MAK", 61, DistortionTypeGroup::kProducers, "Public Enemy by U:MAK"},
    {"Thrashcore/VRN", 78, DistortionTypeGroup::kProducers, "VRN Thrashcore"},
    {"More in PRO version", 13, DistortionTypeGroup::kMoreInProVersion, nullptr},
};

// Name and table of an id outside 0 ... 41.
inline constexpr const char* kUnknownDistortionTypeName = "Distortion";
constexpr int kUnknownDistortionTypeTable = 0;

// The root menu's name and the category names, indexed by DistortionTypeGroup.
inline constexpr const char* kDistortionTypeGroupNames[kDistortionTypeCategoryCount + 1] = {
    "Basic Section", "Fuzzy", "Hardcore",   "Industrial",          "Crunchy",
    "Experimental",  "Noisy", "Producer's", "More in PRO version",
};

// Display name of id; "Distortion" for any id outside 0 ... 41.
const char* GetDistortionTypeName(int id);
// Built-in curve bank table of id; table 0 for any id outside 0 ... 41.
int GetDistortionTypeTable(int id);
// Menu that lists id (the root for an id outside 0 ... 41).
DistortionTypeGroup GetDistortionTypeGroup(int id);
const char* GetDistortionTypeGroupName(DistortionTypeGroup group);
// Exact, case-sensitive match on display names and older names; 0 for
// anything else, so an unknown name in a program file loads the linear type.
int FindDistortionType(const std::string& name);
// "NN: Name" with NN = id + 1, at least two digits.
std::string FormatDistortionTypeLabel(int id);

} // namespace Morvane
