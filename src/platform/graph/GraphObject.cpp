/*
 * Assign copies the visibility alone; the target keeps its graph and selection.
 */
#include "GraphObject.h"

GraphObject::~GraphObject() = default;

void GraphObject::Assign(const GraphObject& other) { m_visible = other.m_visible; }
