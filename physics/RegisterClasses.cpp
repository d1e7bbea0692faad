/*
 * Registers every creatable class of the physics layer: the engine, bodies, forces, joints,
 * contacts and the three integrators. Classes are registered only by this explicit call, so a
 * stream reader that creates objects by class name needs it to have run first.
 */
#include "physics/RegisterClasses.h"

#include "core/ClassRegistry.h"
#include "physics/ConstantForce.h"
#include "physics/Contact.h"
#include "physics/DragForce.h"
#include "physics/GravityForce.h"
#include "physics/JointAngularMotor.h"
#include "physics/JointFixed.h"
#include "physics/JointHinge.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"
#include "physics/JointSpring.h"
#include "physics/ODESolverEuler.h"
#include "physics/ODESolverHeun.h"
#include "physics/ODESolverRungeKuttaN4.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"

namespace Physics2D {

void RegisterClasses()
{
    // Core classes are registered before any physics class.
    Core::RegisterClasses();
    PhysicsEngine::Register();
    RigidBody::Register();
    ConstantForce::Register();
    GravityForce::Register();
    DragForce::Register();
    JointNail::Register();
    JointHinge::Register();
    JointSpring::Register();
    JointSlider::Register();
    JointFixed::Register();
    JointAngularMotor::Register();
    Contact::Register();
    ODESolverEuler::Register();
    ODESolverHeun::Register();
    ODESolverRungeKuttaN4::Register();
}

} // namespace Physics2D
