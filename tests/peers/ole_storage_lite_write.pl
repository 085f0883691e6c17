#!/usr/bin/perl
# Writes a compound file with a fixed tree through OLE::Storage_Lite, an
# implementation independent of libgsf:
#   Contents          5000 bytes: (i * 7) & 0xFF        (regular sectors)
#   Views/Count       32-bit little-endian 2            (mini sectors)
#   Views/001/Position six 32-bit little-endian words 1..6
#   Views/001/DocType 32-bit length 9, then "Methods" and a zero byte
#   Empty             a storage without children
use strict;
use warnings;
use OLE::Storage_Lite;

my $out = shift or die "usage: $0 FILE\n";
sub ucs { return OLE::Storage_Lite::Asc2Ucs($_[0]); }

my $contents = join('', map { chr(($_ * 7) & 0xFF) } 0 .. 4999);
my @time = (0, 0, 0, 1, 0, 100);

my $position = OLE::Storage_Lite::PPS::File->new(ucs('Position'), pack('V6', 1 .. 6));
my $doctype = OLE::Storage_Lite::PPS::File->new(ucs('DocType'), pack('V', 8) . "Methods\0");
my $view = OLE::Storage_Lite::PPS::Dir->new(ucs('001'), \@time, \@time, [$position, $doctype]);
my $count = OLE::Storage_Lite::PPS::File->new(ucs('Count'), pack('V', 2));
my $views = OLE::Storage_Lite::PPS::Dir->new(ucs('Views'), \@time, \@time, [$count, $view]);
my $empty = OLE::Storage_Lite::PPS::Dir->new(ucs('Empty'), \@time, \@time, []);
my $file = OLE::Storage_Lite::PPS::File->new(ucs('Contents'), $contents);

my $root = OLE::Storage_Lite::PPS::Root->new(\@time, \@time, [$file, $views, $empty]);
$root->save($out) or die "cannot write $out\n";
