#!/usr/bin/python3
"""A small DCE RPC server on Impacket's own run time, for our client to call.

Interface 5f1c8a2e-0b7d-4c1e-9a3f-2d6e8b4c7a10 v1.0 over ncacn_ip_tcp on
127.0.0.1 (a free port, printed as "port N" on the first line):
  0 AddOne([in] long v, [out] long r)           r = v + 1
  1 Reverse([in] conformant byte array)         the bytes reversed, then their sum (unsigned long)
Serves until killed.
"""
import threading

from impacket.dcerpc.v5.ndr import NDRCALL, NDRLONG, NDRSTRUCT, NDRULONG, NDRUniConformantArray
from impacket.dcerpc.v5.rpcrt import DCERPCServer

ECHO = ('5f1c8a2e-0b7d-4c1e-9a3f-2d6e8b4c7a10', '1.0')


class BYTES(NDRUniConformantArray):
    item = 'c'


class AddOne(NDRCALL):
    structure = (('v', NDRLONG),)


class AddOneResponse(NDRCALL):
    structure = (('r', NDRLONG),)


class Reverse(NDRCALL):
    structure = (('n', NDRULONG), ('data', BYTES))


class ReverseResponse(NDRCALL):
    structure = (('n', NDRULONG), ('data', BYTES), ('sum', NDRULONG))


def add_one(stub):
    request = AddOne(stub)
    answer = AddOneResponse()
    answer['r'] = request['v'] + 1
    return answer.getData()


def reverse(stub):
    request = Reverse(stub)
    data = b''.join(request['data'])
    answer = ReverseResponse()
    answer['n'] = len(data)
    answer['data'] = [bytes([b]) for b in reversed(data)]
    answer['sum'] = sum(data)
    return answer.getData()


def main():
    server = DCERPCServer()
    server.addCallbacks(ECHO, '', {0: add_one, 1: reverse})
    server.daemon = True
    server._sock.listen(10)  # listening before the port is announced (run() listens again)
    server.start()
    print('port %d' % server.getListenPort(), flush=True)
    threading.Event().wait()


if __name__ == '__main__':
    main()
