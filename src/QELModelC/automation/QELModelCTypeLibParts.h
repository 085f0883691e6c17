#pragma once
// Pieces of the library's type library description shared by its parts.
#include "ICollectionX.h"
#include "TypeLibrary.h"

// The members of ICollectionX (Count, Item as the default member, _NewEnum).
template <class Itf> InterfaceDescription& DescribeCollectionPart(InterfaceDescription& d)
{
    return d.PropGet("Count", 1, &Itf::get_Count)
        .PropGet("Item", DISPID_VALUE, &Itf::get_Item, {"Index"})
        .PropGet("_NewEnum", DISPID_NEWENUM, &Itf::get__NewEnum);
}

// The generic row part: the collection part and Parent.
template <class Itf> InterfaceDescription& DescribeRowPart(InterfaceDescription& d)
{
    return DescribeCollectionPart<Itf>(d).PropGet("Parent", 2, &Itf::get_Parent);
}

// The shared table part: the collection part, Name, Columns and Parent.
template <class Itf> InterfaceDescription& DescribeTablePart(InterfaceDescription& d)
{
    return DescribeCollectionPart<Itf>(d)
        .PropGet("Name", 2, &Itf::get_Name)
        .PropPut("Name", 2, &Itf::put_Name, {"Name"})
        .PropGet("Columns", 3, &Itf::get_Columns)
        .PropGet("Parent", 4, &Itf::get_Parent);
}

void DescribeRows(TypeLibrary& lib);
