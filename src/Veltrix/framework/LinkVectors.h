#pragma once
// The link-vector attributes of types and objects as the model serves them
// (their links fetched from the server when walked): null when the type or
// object has no such attribute.
#include <cstdint>

class ObjType;
class QELLOBObj;
class QELLinkVAttribute;

QELLinkVAttribute* TypeLinkVector(ObjType& type, uint32_t attrId);
QELLinkVAttribute* ObjLinkVector(QELLOBObj& obj, uint32_t attrId);
