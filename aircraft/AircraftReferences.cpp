#include "aircraft/AircraftReferences.h"

#include "core/VyrObject.h"
#include "crew/CrewMember.h"

namespace vyr {

void AircraftReferences::Set(CrewMember* crewMember)
{
    if (!crewMember || !crewMember->vyrObject) {
        *this = AircraftReferences{};
        return;
    }
    crew = crewMember;
    vyrObj = crewMember->vyrObject;
    complex = vyrObj->complex;
    aircraft = vyrObj->aircraft;
    tr = vyrObj->tr;
}

} // namespace vyr
