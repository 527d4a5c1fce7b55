#include "weapons/WeaponsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "weapons/AmmoContainer.h"
#include "weapons/Bomb.h"
#include "weapons/BombsLoad.h"
#include "weapons/BulletHole.h"
#include "weapons/ExplosionFX.h"
#include "weapons/RocketsLoad.h"
#include "weapons/CrashEffect.h"
#include "weapons/Gun.h"
#include "weapons/GunMechanism.h"
#include "weapons/GunTrigger.h"
#include "weapons/Magazine.h"
#include "weapons/ProjectilePool.h"
#include "weapons/Tracer.h"
#include "weapons/Turret.h"
#include "weapons/TurretMounts.h"

namespace vyr {

void RegisterWeaponsComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<CrashEffect>("CrashEffect");
    r.Register<Gun>("Gun");
    r.Register<GunTrigger>("GunTrigger");
    r.Register<GunMechanism>("GunMechanism");
    r.Register<AmmoContainer>("AmmoContainer");
    r.Register<Magazine>("Magazine");
    r.Register<MagazineStorage>("MagazineStorage");
    r.Register<ProjectilePool>("ProjectilePool");
    r.Register<Tracer>("Tracer");
    r.Register<BulletHole>("BulletHole");
    r.Register<Bomb>("Bomb");
    r.Register<BombsLoad>("BombsLoad");
    r.Register<RocketsLoad>("RocketsLoad");
    r.Register<ExplosionFX>("ExplosionFX");
    r.Register<Turret>("Turret");
    r.Register<DoubleAxisTurret>("DoubleAxisTurret");
    r.Register<He111Turret>("He111Turret");
    r.Register<GimbalTurret>("GimbalTurret");
    r.Register<LensGimbal>("LensGimbal");
}

} // namespace vyr
