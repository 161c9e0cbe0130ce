// Compile-time checks of the scene classes: each is final, so deleting one
// through a pointer of its own class destroys the whole object although the
// scene base has no virtual destructor.
#include <type_traits>

#include "readers/uff.h"
#include "readers/volume.h"
#include "scene/marker.h"
#include "scene/scene.h"

static_assert(!std::has_virtual_destructor_v<def_scene>,
              "scenes are destroyed through their own classes, which must then be final");
static_assert(std::is_final_v<def_repere>, "def_repere must be final");
static_assert(std::is_final_v<def_volvan>, "def_volvan must be final");
static_assert(std::is_final_v<def_volvmo>, "def_volvmo must be final");
static_assert(std::is_final_v<def_uff>, "def_uff must be final");
static_assert(std::is_base_of_v<def_scene, def_repere> && std::is_base_of_v<def_scene, def_volvan> &&
                  std::is_base_of_v<def_scene, def_volvmo> && std::is_base_of_v<def_scene, def_uff>,
              "every scene class derives from def_scene");
static_assert(std::is_base_of_v<def_modal, def_volvmo> && std::is_base_of_v<def_modal, def_uff> &&
                  std::is_abstract_v<def_modal> && !std::has_virtual_destructor_v<def_modal>,
              "the modal scenes share one abstract base, destroyed through their own classes");
