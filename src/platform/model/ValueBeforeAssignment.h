#pragma once
// While the update callbacks of an assignment of a field run on the calling
// thread (QELVField::operator=): the value the field held before that
// assignment. Null at any other time, for any other field, and for a silent
// assignment (setValueSilently). A callback that sends the new value on
// keeps this one to fall back to.
class QELVField;
class QELVariant;

const QELVariant* ValueBeforeAssignment(const QELVField& field);
