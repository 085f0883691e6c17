#!/usr/bin/python3
"""Drives the notification interfaces of a Veltrix notification server with
Impacket's own DCE RPC client and NDR marshalling.

Usage: rpc_notify_client.py <tcp-port>

Binds each of the three interfaces over ncacn_ip_tcp on 127.0.0.1, calls
every procedure with records marshalled here, checks each answer (status 0,
result 0), then sends malformed requests and checks that each gets a
bad-stub-data fault while the server keeps serving. Prints one line per step;
exits 0 when everything answered as expected.
"""
import struct
import sys

from impacket.dcerpc.v5 import transport
from impacket.dcerpc.v5.dtypes import LPSTR, NULL
from impacket.dcerpc.v5.ndr import (NDRCALL, NDRDOUBLEFLOAT, NDRFLOAT, NDRLONG, NDRPOINTER, NDRSHORT,
                                    NDRSTRUCT, NDRULONG, NDRUNION, NDRUniConformantArray, NDRUSHORT,
                                    NDRUSMALL)
from impacket.dcerpc.v5.rpcrt import DCERPCException
from impacket.uuid import uuidtup_to_bin

MODEL = ('8c5203c0-729e-11cf-816d-000083a7cc10', '1.1')
PROBES = ('96995ca0-729e-11cf-816d-000083a7cc10', '1.1')
INVALIDATIONS = ('8c5203c1-729e-11cf-816d-000083a7cc10', '1.1')
BAD_STUB_DATA = 'rpc_x_bad_stub_data'  # status 0x6F7


class OBJID(NDRSTRUCT):
    structure = (('objNum', NDRLONG), ('classNum', NDRSHORT))


class PAIR(NDRSTRUCT):
    structure = (('first', NDRLONG), ('second', NDRLONG))


class NOTIFYORIGIN(NDRSTRUCT):
    structure = (('text1', LPSTR), ('text2', LPSTR), ('text3', LPSTR), ('pair1', PAIR), ('pair2', PAIR))


class PNOTIFYORIGIN(NDRPOINTER):
    referent = (('Data', NOTIFYORIGIN),)


class CHARS(NDRUniConformantArray):
    item = 'c'


class QELSTRING(NDRSTRUCT):
    structure = (('count', NDRULONG), ('text', CHARS))


class PQELSTRING(NDRPOINTER):
    referent = (('Data', QELSTRING),)


class PLONG(NDRPOINTER):
    referent = (('Data', NDRLONG),)


class SYSTEMTIME(NDRSTRUCT):
    structure = tuple((name, NDRSHORT) for name in
                      ('year', 'month', 'dayOfWeek', 'day', 'hour', 'minute', 'second', 'milliseconds'))


class PSYSTEMTIME(NDRPOINTER):
    referent = (('Data', SYSTEMTIME),)


class QELVARIANT(NDRUNION):
    """Encapsulated union: 16-bit type, the arm at the next 8-byte boundary."""
    commonHdr = (('tag', NDRUSHORT),)
    union = {
        1: ('byteVal', NDRUSMALL), 2: ('shortVal', NDRSHORT), 3: ('ushortVal', NDRUSHORT),
        4: ('longVal', NDRLONG), 5: ('ulongVal', NDRULONG), 6: ('floatVal', NDRFLOAT),
        7: ('doubleVal', NDRDOUBLEFLOAT), 8: ('date', PLONG), 9: ('string', PQELSTRING),
        10: ('time', PLONG), 11: ('link', PQELSTRING), 12: ('linkV', PQELSTRING),
        13: ('systemTime', PSYSTEMTIME),
    }

    def getAlignment(self):
        return 8

    def getData(self, soFar=0):
        data = b''
        for _ in range(2):
            pad = (8 - (soFar + len(data)) % 8) % 8
            data += b'\0' * pad
            if _ == 0:
                data += struct.pack('<H', self['tag'])
        for name, kind in self.structure:
            pad = self.calculatePad(kind, soFar + len(data))
            data += b'\0' * pad
            data += self.pack(name, kind, soFar + len(data))
        return data


class PQELVARIANT(NDRPOINTER):
    referent = (('Data', QELVARIANT),)


def counted(cls, item, field):
    class Items(NDRUniConformantArray):
        pass
    Items.item = item

    class Vector(NDRSTRUCT):
        structure = (('count', NDRULONG), (field, Items))
    Vector.__name__ = cls
    return Vector


class LINK(NDRSTRUCT):
    structure = (('linkType', LPSTR), ('src', OBJID), ('dst', OBJID), ('flags', NDRLONG))


LINKV = counted('LINKV', LINK, 'links')


class PLINKV(NDRPOINTER):
    referent = (('Data', LINKV),)


class VFIELD(NDRSTRUCT):
    structure = (('attrID', NDRLONG), ('value', PQELVARIANT))


VFIELDV = counted('VFIELDV', VFIELD, 'fields')


class PVFIELDV(NDRPOINTER):
    referent = (('Data', VFIELDV),)


class LOB(NDRSTRUCT):
    structure = (('name', LPSTR), ('id', OBJID), ('objTypeID', NDRLONG), ('reserved', NDRLONG),
                 ('fields', PVFIELDV), ('links', PLINKV), ('parentLinks', PLINKV))


class PLOB(NDRPOINTER):
    referent = (('Data', LOB),)


class NOTIFYCONTEXT(NDRSTRUCT):
    structure = (('text', LPSTR), ('id', OBJID))


class PNOTIFYCONTEXT(NDRPOINTER):
    referent = (('Data', NOTIFYCONTEXT),)


class CREATEOBJNOTIFY(NDRSTRUCT):
    structure = (('lob', PLOB), ('context', PNOTIFYCONTEXT))


CREATEOBJNOTIFYV = counted('CREATEOBJNOTIFYV', CREATEOBJNOTIFY, 'items')
OBJIDV = counted('OBJIDV', OBJID, 'ids')


class RENAMEOBJNOTIFY(NDRSTRUCT):
    structure = (('id', OBJID), ('newName', LPSTR))


RENAMEOBJNOTIFYV = counted('RENAMEOBJNOTIFYV', RENAMEOBJNOTIFY, 'items')


class COPYOBJNOTIFY(NDRSTRUCT):
    structure = (('lob', PLOB), ('id1', OBJID), ('id2', OBJID), ('context', PNOTIFYCONTEXT))


COPYOBJNOTIFYV = counted('COPYOBJNOTIFYV', COPYOBJNOTIFY, 'items')


class MOVEOBJNOTIFY(NDRSTRUCT):
    structure = (('id', OBJID), ('id2', OBJID), ('id3', OBJID), ('text', LPSTR))


MOVEOBJNOTIFYV = counted('MOVEOBJNOTIFYV', MOVEOBJNOTIFY, 'items')


class OBJATTRCHANGE(NDRSTRUCT):
    structure = (('id', OBJID), ('attrID', NDRLONG), ('value', PQELVARIANT))


OBJATTRCHANGEV = counted('OBJATTRCHANGEV', OBJATTRCHANGE, 'items')


class OBJTYPEATTRCHANGE(NDRSTRUCT):
    structure = (('objTypeID', NDRLONG), ('attrID', NDRLONG), ('value', PQELVARIANT))


OBJTYPEATTRCHANGEV = counted('OBJTYPEATTRCHANGEV', OBJTYPEATTRCHANGE, 'items')


class Answer(NDRCALL):
    structure = (('status', NDRULONG), ('ret', NDRUSHORT))


def procedure(name, opnum, record):
    request = type(name, (NDRCALL,), {'opnum': opnum,
                                      'structure': (('origin', PNOTIFYORIGIN), ('rec', record))})
    globals()[name] = request
    globals()[name + 'Response'] = type(name + 'Response', (Answer,), {})
    return request


CreateObj = procedure('CreateObj', 0, CREATEOBJNOTIFYV)
DeleteObj = procedure('DeleteObj', 1, OBJIDV)
RenameObj = procedure('RenameObj', 2, RENAMEOBJNOTIFYV)
CopyObjTo = procedure('CopyObjTo', 3, COPYOBJNOTIFYV)
MoveObjTo = procedure('MoveObjTo', 4, MOVEOBJNOTIFYV)
CreateLinks = procedure('CreateLinks', 5, LINKV)
DeleteLinks = procedure('DeleteLinks', 6, LINKV)
ObjAttrsChange = procedure('ObjAttrsChange', 7, OBJATTRCHANGEV)
ObjTypeAttrsChange = procedure('ObjTypeAttrsChange', 8, OBJTYPEATTRCHANGEV)
ObjsInvalidate = procedure('ObjsInvalidate', 0, OBJIDV)
ObjAttrsInvalidate = procedure('ObjAttrsInvalidate', 1, OBJATTRCHANGEV)


class AttrValue(NDRCALL):
    opnum = 9
    structure = (('id', OBJID), ('attrID', NDRLONG), ('value', QELVARIANT))


class AttrValueResponse(Answer):
    pass


class Probe(NDRCALL):
    structure = ()


class ProbeResponse(Answer):
    pass


# ---- records -------------------------------------------------------------

def objid(num, cls):
    o = OBJID()
    o['objNum'] = num
    o['classNum'] = cls
    return o


def text(s):
    return NULL if s is None else s + '\0'


def qelstring(chars):
    s = QELSTRING()
    s['count'] = len(chars)
    s['text'] = [bytes([b]) for b in chars.encode('latin-1')]
    return s


def variant(tag, value):
    v = QELVARIANT()
    v['tag'] = tag
    name = QELVARIANT.union[tag][0]
    if tag in (9, 11, 12):
        v[name] = NULL if value is None else qelstring(value)
    elif tag == 13:
        st = SYSTEMTIME()
        for field, x in zip(('year', 'month', 'dayOfWeek', 'day', 'hour', 'minute', 'second',
                             'milliseconds'), value):
            st[field] = x
        v[name] = st
    else:
        v[name] = NULL if value is None else value
    return v


# Every arm, then a text with count 0, a null text and a null date.
VALUES = [(1, 0xAB), (2, -12345), (3, 54321), (4, -2000000000), (5, 4000000000), (6, 1.5),
          (7, -0.125), (8, 45000), (9, 'abc\0'), (10, 3600), (11, '\0'), (12, 'abc\0'),
          (13, (2026, 12, 1, 14, 13, 5, 59, 999)), (9, ''), (9, None), (8, None)]


def vector(cls, field, items):
    v = cls()
    v['count'] = len(items)
    v[field] = items
    return v


def link(kind, src, dst, flags):
    l = LINK()
    l['linkType'] = text(kind)
    l['src'] = src
    l['dst'] = dst
    l['flags'] = flags
    return l


def links():
    return vector(LINKV, 'links', [link('LOBL', objid(5, 3), objid(6, 4), 1),
                                   link(None, objid(7, 3), objid(5, 3), -1)])


def lob():
    fields = []
    for attr, value in ((100, variant(*VALUES[8])), (101, None), (102, variant(*VALUES[6]))):
        f = VFIELD()
        f['attrID'] = attr
        f['value'] = NULL if value is None else value
        fields.append(f)
    l = LOB()
    l['name'] = text('CICS1')
    l['id'] = objid(6, 4)
    l['objTypeID'] = 77
    l['reserved'] = 0
    l['fields'] = vector(VFIELDV, 'fields', fields)
    l['links'] = vector(LINKV, 'links', [])
    l['parentLinks'] = links()
    return l


def context():
    c = NOTIFYCONTEXT()
    c['text'] = text('CICS1')
    c['id'] = objid(9, 9)
    return c


def origin():
    o = NOTIFYORIGIN()
    o['text1'] = text('a')
    o['text2'] = NULL
    o['text3'] = text('ccc')
    for name, (a, b) in (('pair1', (1, -2)), ('pair2', (3, 4))):
        o[name]['first'] = a
        o[name]['second'] = b
    return o


def attr_changes():
    items = []
    for i, v in enumerate(VALUES):
        c = OBJATTRCHANGE()
        c['id'] = objid(i, 4)
        c['attrID'] = 200 + i
        c['value'] = variant(*v)
        items.append(c)
    c = OBJATTRCHANGE()
    c['id'] = objid(99, 4)
    c['attrID'] = 299
    c['value'] = NULL
    items.append(c)
    return vector(OBJATTRCHANGEV, 'items', items)


def creates():
    a = CREATEOBJNOTIFY()
    a['lob'] = lob()
    a['context'] = context()
    b = CREATEOBJNOTIFY()
    b['lob'] = NULL
    b['context'] = NULL
    return vector(CREATEOBJNOTIFYV, 'items', [a, b])


def renames():
    items = []
    for oid, name in ((objid(6, 4), 'CICS1-B'), (objid(7, 4), None)):
        r = RENAMEOBJNOTIFY()
        r['id'] = oid
        r['newName'] = text(name)
        items.append(r)
    return vector(RENAMEOBJNOTIFYV, 'items', items)


def copies():
    a = COPYOBJNOTIFY()
    a['lob'] = lob()
    a['id1'] = objid(6, 4)
    a['id2'] = objid(8, 4)
    a['context'] = context()
    b = COPYOBJNOTIFY()
    b['lob'] = NULL
    b['id1'] = objid(1, 1)
    b['id2'] = objid(2, 2)
    b['context'] = NULL
    return vector(COPYOBJNOTIFYV, 'items', [a, b])


def moves():
    items = []
    for oid, why in ((objid(6, 4), 'move'), (objid(7, 4), None)):
        m = MOVEOBJNOTIFY()
        m['id'] = oid
        m['id2'] = objid(1, 3)
        m['id3'] = objid(2, 3)
        m['text'] = text(why)
        items.append(m)
    return vector(MOVEOBJNOTIFYV, 'items', items)


def type_changes():
    items = []
    for t, a, v in ((77, 300, variant(*VALUES[3])), (78, 301, NULL)):
        c = OBJTYPEATTRCHANGE()
        c['objTypeID'] = t
        c['attrID'] = a
        c['value'] = v
        items.append(c)
    return vector(OBJTYPEATTRCHANGEV, 'items', items)


def ids():
    return vector(OBJIDV, 'ids', [objid(1, 2), objid(-1, -32768), objid(0x7FFFFFFF, 32767)])


# ---- driving ------------------------------------------------------------

def connect(port, iface):
    t = transport.DCERPCTransportFactory('ncacn_ip_tcp:127.0.0.1[%d]' % port)
    dce = t.get_dce_rpc()
    dce.connect()
    dce.bind(uuidtup_to_bin(iface))
    return dce


failures = 0


def check(what, ok):
    global failures
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures += 1


def call(dce, what, request):
    answer = dce.request(request, checkError=False)
    check('%s: status %d, result %d' % (what, answer['status'], answer['ret']),
          answer['status'] == 0 and answer['ret'] == 0)


def record_call(dce, what, cls, rec, with_origin):
    r = cls()
    r['origin'] = origin() if with_origin else NULL
    r['rec'] = rec
    call(dce, what, r)


def expect_fault(dce, what, opnum, stub):
    try:
        dce.call(opnum, stub)
        dce.recv()
        check(what + ': answered instead of a fault', False)
    except DCERPCException as e:
        # Impacket reports a fault by the name of its status code.
        check('%s: fault %s' % (what, e), str(e) == BAD_STUB_DATA)


def main():
    port = int(sys.argv[1])
    model = connect(port, MODEL)
    record_call(model, 'create objects', CreateObj, creates(), True)
    record_call(model, 'delete objects', DeleteObj, ids(), False)
    record_call(model, 'rename objects', RenameObj, renames(), False)
    record_call(model, 'copy objects', CopyObjTo, copies(), True)
    record_call(model, 'move objects', MoveObjTo, moves(), False)
    record_call(model, 'create links', CreateLinks, links(), False)
    record_call(model, 'delete links, count 0', DeleteLinks, vector(LINKV, 'links', []), False)
    record_call(model, 'attribute changes, every arm', ObjAttrsChange, attr_changes(), False)
    record_call(model, 'object-type attribute changes', ObjTypeAttrsChange, type_changes(), False)
    v = AttrValue()
    v['id'] = objid(7, 2)
    v['attrID'] = 11
    v['value'] = variant(*VALUES[12])
    call(model, 'attribute value', v)

    invalidations = connect(port, INVALIDATIONS)
    record_call(invalidations, 'invalidate objects, count 0', ObjsInvalidate, vector(OBJIDV, 'ids', []), False)
    record_call(invalidations, 'invalidate attributes', ObjAttrsInvalidate, attr_changes(), True)

    probes = connect(port, PROBES)
    for n in range(3):
        p = Probe()
        p.opnum = n
        call(probes, 'probe %d' % n, p)

    good = CreateLinks()
    good['origin'] = NULL
    good['rec'] = links()
    stub = good.getData()
    expect_fault(model, 'truncated stub', 5, stub[:len(stub) - 7])
    expect_fault(model, 'value type 14', 9, struct.pack('<ihhi4x', 7, 2, 0, 11) + struct.pack('<H6xi', 14, 5))
    expect_fault(model, 'value type 0', 9, struct.pack('<ihhi4x', 7, 2, 0, 11) + struct.pack('<H6xi', 0, 5))
    expect_fault(model, 'count larger than the data', 1, struct.pack('<IIIihh', 0, 1000, 1000, 1, 2, 0))
    record_call(model, 'create links after the faults', CreateLinks, links(), False)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
