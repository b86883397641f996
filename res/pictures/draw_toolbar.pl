#!/usr/bin/perl
# Draws the command icons of the main window's toolbar: twelve 16 x 15
# images side by side in one 4-bit bitmap of 192 x 15 pixels with the
# standard 16-colour palette, in the order of the toolbar's buttons.
# Usage: draw_toolbar.pl OUTPUT.bmp
use strict;
use warnings;

my $out = shift or die "usage: $0 OUTPUT.bmp\n";

# The standard 16-colour palette (index => RGB) and the letter that names
# each entry in the drawings below.
my @palette = (
    [0, 0, 0], [128, 0, 0], [0, 128, 0], [128, 128, 0],
    [0, 0, 128], [128, 0, 128], [0, 128, 128], [192, 192, 192],
    [128, 128, 128], [255, 0, 0], [0, 255, 0], [255, 255, 0],
    [0, 0, 255], [255, 0, 255], [0, 255, 255], [255, 255, 255],
);
my %index = (
    k => 0, r => 1, g => 2, o => 3, n => 4, p => 5, t => 6, s => 7,
    d => 8, R => 9, G => 10, Y => 11, B => 12, M => 13, C => 14, w => 15,
);
# The background around each icon: the toolbar's face colour after the
# program's palette remap.
$index{'.'} = $index{s};

my %icons;

$icons{open} = [qw(
................
................
.kkkkk..........
kYwYwYk.........
kwYwYwkkkkkkk...
kYwYwYwYwYwYk...
kwYwkkkkkkkkkkk.
kYwkooooooooook.
kwkooooooooook..
kYkooooooooook..
kkooooooooook...
kkooooooooook...
kkkkkkkkkkkk....
................
................
)];

$icons{save} = [qw(
................
.kkkkkkkkkkkkkk.
.knnwwwwwwwwnnk.
.knnwwwwwwwwnnk.
.knnwddddddwnnk.
.knnwwwwwwwwnnk.
.knnwddddddwnnk.
.knnnnnnnnnnnnk.
.knnnnnnnnnnnnk.
.knnsssssssnnnk.
.knnsskkssssnnk.
.knnsskkssssnnk.
.knnsskkssssnnk.
..kkkkkkkkkkkkk.
................
)];

$icons{copy} = [qw(
................
.kkkkkk.........
.kwwwwkk........
.kwddwkwk.......
.kwwwwkkkkkk....
.kwdddkwwwwkk...
.kwwwwkwddwkwk..
.kwdddkwwwwkkkk.
.kwwwwkwdddddwk.
.kkkkkkwwwwwwwk.
......kwdddddwk.
......kwwwwwwwk.
......kwdddddwk.
......kkkkkkkkk.
................
)];

$icons{paste} = [qw(
................
.....kkkkk......
.kkkkkYYYkkkkk..
.koookkkkkooook.
.kookdddddkoook.
.koooooooooooook
.koooookkkkkkkk.
.koooookwwwwwwkk
.koooookwddddwkwk
.koooookwwwwwwkkk
.koooookwdddddwwk
.koooookwwwwwwwwk
.koooookwdddddddk
..kkkkkkwwwwwwwwk
........kkkkkkkkk
)];

$icons{undo} = [qw(
................
................
....n...........
...nn...........
..nBnnnnnnn.....
.nBBBBBBBBBnn...
..nBnnnnnnnBBn..
...nn......nBn..
....n.......nBn.
............nBn.
............nBn.
...........nBn..
.........nnBn...
........nnnn....
................
)];

$icons{zoomin} = [qw(
................
....kkkk........
..kkwwwwkk......
..kwwwwwwk......
.kwwwkkwwwk.....
.kwwwkkwwwk.....
.kwkkkkkkwk.....
.kwkkkkkkwk.....
.kwwwkkwwwk.....
..kwwkkwwkk.....
..kkwwwwkkkk....
....kkkk.kkkk...
..........kkkk..
...........kkkk.
............kk..
)];

$icons{zoomout} = [qw(
................
....kkkk........
..kkwwwwkk......
..kwwwwwwk......
.kwwwwwwwwk.....
.kwwwwwwwwk.....
.kwkkkkkkwk.....
.kwkkkkkkwk.....
.kwwwwwwwwk.....
..kwwwwwwkk.....
..kkwwwwkkkk....
....kkkk.kkkk...
..........kkkk..
...........kkkk.
............kk..
)];

$icons{actual} = [qw(
................
................
................
...nn.......nn..
..nnn......nnn..
.nnnn.....nnnn..
...nn.......nn..
...nn..nn...nn..
...nn..nn...nn..
...nn.......nn..
...nn..nn...nn..
...nn..nn...nn..
.nnnnnn...nnnnnn
................
................
)];

$icons{fit} = [qw(
................
.kkkk......kkkk.
.kBB........BBk.
.kBBB......BBBk.
.k..BB....BB..k.
......dddd......
.....dwwwwd.....
.....dwwwwd.....
.....dwwwwd.....
......dddd......
.k..BB....BB..k.
.kBBB......BBBk.
.kBB........BBk.
.kkkk......kkkk.
................
)];

$icons{rotate} = [qw(
................
.....nnnnnn.....
...nnBBBBBBnn...
..nBBnn..nnBBn..
..nBn......nBn..
.nBn........nBn.
.nBn........nBn.
.nBn........nBn.
nnBnnn......nBn.
.nBBn.......nBn.
..nn.......nBn..
..........nBBn..
.......nnnBBn...
.......nnnnn....
................
)];

sub mirrored {
    my ($rows) = @_;
    return [map { scalar reverse $_ } @$rows];
}
$icons{redo} = mirrored($icons{undo});
$icons{rotate_right} = mirrored($icons{rotate});

# Toolbar order: open files, export, copy, paste, undo, redo, zoom in,
# actual size, fit, zoom out, rotate left, rotate right.
my @order = qw(open save copy paste undo redo zoomin actual fit zoomout rotate rotate_right);
my ($iconWidth, $height) = (16, 15);
my $width = $iconWidth * @order;

my @pixels;    # [y][x] palette index, top row first
for my $i (0 .. $#order) {
    my $rows = $icons{$order[$i]};
    die "$order[$i]: $height rows expected\n" unless @$rows == $height;
    for my $y (0 .. $height - 1) {
        my @cells = split //, $rows->[$y];
        # Rows may run one cell past the icon (shadow); the icon keeps 16.
        for my $x (0 .. $iconWidth - 1) {
            my $c = $x < @cells ? $cells[$x] : '.';
            die "$order[$i]: unknown colour '$c'\n" unless exists $index{$c};
            $pixels[$y][$i * $iconWidth + $x] = $index{$c};
        }
    }
}

my $rowBytes = (($width * 4 + 31) >> 5) << 2;
my $bits = '';
for my $y (reverse 0 .. $height - 1) {    # bottom-up
    my $row = '';
    for (my $x = 0; $x < $width; $x += 2) {
        $row .= chr(($pixels[$y][$x] << 4) | $pixels[$y][$x + 1]);
    }
    $row .= "\0" x ($rowBytes - length $row);
    $bits .= $row;
}
my $paletteBytes = join '', map { pack 'C4', $_->[2], $_->[1], $_->[0], 0 } @palette;
my $offset = 14 + 40 + length $paletteBytes;
my $info = pack 'VllvvVVllVV', 40, $width, $height, 1, 4, 0, length $bits, 2835, 2835, 16, 16;
my $file = pack('a2VvvV', 'BM', $offset + length $bits, 0, 0, $offset) . $info . $paletteBytes . $bits;

open my $fh, '>:raw', $out or die "$out: $!\n";
print $fh $file;
close $fh;
