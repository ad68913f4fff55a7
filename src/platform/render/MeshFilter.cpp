/*
 * Registers the component with its mesh name; the asset pointer is not registered.
 */
#include "platform/render/MeshFilter.h"

#include "platform/reflect/Registration.h"

namespace zv {

ZV_REGISTER_COMPONENT(MeshFilter, "MeshFilter", field("mesh", &MeshFilter::mesh));

}  // namespace zv
