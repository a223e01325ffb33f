#pragma once
// 2D physics on Box2D: rigid bodies, box/circle/polygon colliders, layers, contacts and queries.
// One include for all of it; each part has a header of its own (world.h tells how they fit).
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contacts.h"
#include "platform/physics/layers.h"
#include "platform/physics/queries.h"
#include "platform/physics/sweep.h"
#include "platform/physics/world.h"
