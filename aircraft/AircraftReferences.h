#pragma once
// AircraftReferences: where a crew member sits — its object, complex, aircraft
// and transform — kept together so the player's position is one value.

namespace engine {
class Transform;
}

namespace vyr {

class CrewMember;
class VyrAircraft;
class VyrComplex;
class VyrObject;

class AircraftReferences {
public:
    VyrObject* vyrObj = nullptr;
    VyrComplex* complex = nullptr;
    VyrAircraft* aircraft = nullptr;
    CrewMember* crew = nullptr; ///< the crew member
    engine::Transform* tr = nullptr;

    /// With a crew member: its object, complex, aircraft and the object's transform;
    /// with none (or one without an object) all five are cleared.
    void Set(CrewMember* crewMember);
};

} // namespace vyr
