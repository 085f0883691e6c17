#!/usr/bin/perl
# Writes a compound file through OLE::Storage_Lite, an implementation
# independent of libgsf: one storage holding streams whose bytes are given
# in hexadecimal.
#   ole_streams_write.pl FILE STORAGE NAME HEX [NAME HEX ...]
use strict;
use warnings;
use OLE::Storage_Lite;

my ($out, $storage, @pairs) = @ARGV;
die "usage: $0 FILE STORAGE NAME HEX [NAME HEX ...]\n" unless $out && $storage && @pairs && @pairs % 2 == 0;
sub ucs { return OLE::Storage_Lite::Asc2Ucs($_[0]); }

my @time = (0, 0, 0, 1, 0, 100);
my @streams;
while (my ($name, $hex) = splice(@pairs, 0, 2)) {
    push @streams, OLE::Storage_Lite::PPS::File->new(ucs($name), pack('H*', $hex));
}
my $dir = OLE::Storage_Lite::PPS::Dir->new(ucs($storage), \@time, \@time, \@streams);
my $root = OLE::Storage_Lite::PPS::Root->new(\@time, \@time, [$dir]);
$root->save($out) or die "cannot write $out\n";
