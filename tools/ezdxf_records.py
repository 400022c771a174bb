"""What a DXF file holds, as ezdxf sees it and as its plain group pairs give it: the records
tools/ezdxf-check compares between a drawing and its saved copy."""
import collections

TABLES = (("LAYER", "layers"), ("LTYPE", "linetypes"), ("STYLE", "styles"), ("DIMSTYLE", "dimstyles"),
          ("UCS", "ucs"), ("VIEW", "views"), ("VPORT", "viewports"), ("APPID", "appids"),
          ("BLOCK_RECORD", "block_records"))
MADE_UP = "<made up by ezdxf>"
# Header variables ezdxf sets itself whenever it loads a drawing: compared as the file gives them.
SET_BY_EZDXF = ("$ACADVER", "$TDCREATE", "$FINGERPRINTGUID", "$VERSIONGUID")


def is_handle_code(code):
    return code in (5, 105, 1005) or 320 <= code <= 369 or 390 <= code <= 399 or 480 <= code <= 481


# --- what the file itself holds, read as plain group pairs -------------------------------------------

class Inventory:
    """Handles a file defines, header variables it sets and table entries it holds, by name."""

    def __init__(self, path):
        self.handles = collections.defaultdict(set)  # handle: kinds of the records that define it
        self.pointers = collections.defaultdict(set)  # handle: (record kind, code) of the groups naming it
        self.records = {}  # handle: the kind of the record whose own handle it is (its first 5, or 105)
        self.header = {}  # name: the first value given, as written
        self.tables = collections.defaultdict(list)
        with open(path, "rb") as stream:  # lines end at LF only (a text's bytes may hold other breaks)
            lines = [line.rstrip(b"\r").decode("latin-1") for line in stream.read().split(b"\n")]
        section = table = None
        expect = None  # the group whose next 2 names the section, table or entry
        variable = None  # the header variable whose first value is still to come
        record = None  # the kind of the record being read
        own_handle_seen = False
        for index in range(0, len(lines) - 1, 2):
            try:
                code = int(lines[index])
            except ValueError:
                break
            value = lines[index + 1].strip()
            if code == 0:
                record = value
                own_handle_seen = False
                expect = {"SECTION": "section", "TABLE": "table"}.get(value, "entry" if table else None)
                if value in ("ENDSEC", "EOF"):
                    section = table = None
                elif value == "ENDTAB":
                    table = expect = None
            elif code == 2 and expect:
                if expect == "section":
                    section = value
                elif expect == "table" and section == "TABLES":
                    table = value
                elif expect == "entry":
                    self.tables[table].append(value.lower())
                expect = None
            elif code == 9 and section == "HEADER":
                variable = value
                self.header.setdefault(value, None)
            elif variable is not None:
                self.header[variable] = value
                variable = None
            if code in (5, 105):
                self.handles[value.upper()].add(record)
                if code == 105 or not own_handle_seen:
                    self.records[value.upper()] = record
                own_handle_seen = True
            elif is_handle_code(code) and code < 1000:
                self.pointers[value.upper()].add((record, code))


# --- what ezdxf sees ---------------------------------------------------------------------------------

def number_or_text(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return text


def plain(value):
    """A value ezdxf holds as numbers, strings and tuples, to compare and print."""
    if isinstance(value, (str, int, float, bytes)) or value is None:
        return value
    try:
        return tuple(plain(item) for item in value)
    except TypeError:
        return repr(value)


class Description:
    """One entity, table entry or object as ezdxf sees it: its kind, its dxfattribs(), the lists the
    attributes do not cover (points, knots, text, ...), the entities that belong to it (vertices,
    attributes, SEQEND) and every group ezdxf would write for it, by group code."""

    __slots__ = ("kind", "attributes", "codes", "lists", "subs", "groups", "tags")

    def __init__(self, entity, handles, dxfversion):
        from ezdxf.lldxf.tagwriter import TagCollector

        self.kind = entity.dxftype()

        def masked(code, value):
            """A handle ezdxf gave a record the file has none for, and a pointer to a handle the file
            does not define, are ezdxf's own."""
            if is_handle_code(code) and isinstance(value, str):
                kinds = handles.get(value.upper(), ())
                if (self.kind not in kinds) if code in (5, 105) else not kinds:
                    return MADE_UP
            return plain(value)

        self.attributes, self.codes = {}, {}
        for key, value in entity.dxfattribs().items():
            definition = entity.DXFATTRIBS.get(key)
            code = definition.code if definition is not None else -1
            self.codes[key] = code
            self.attributes[key] = masked(code, value)
        self.lists = {}
        if self.kind == "LWPOLYLINE":
            self.lists["points"] = (plain(entity.get_points("xyseb")), (10, 20, 40, 41, 42))
        elif self.kind == "SPLINE":
            self.lists["knots"] = (plain(entity.knots), (40,))
            self.lists["weights"] = (plain(entity.weights), (41,))
            self.lists["control points"] = (plain(entity.control_points), (10, 20, 30))
            self.lists["fit points"] = (plain(entity.fit_points), (11, 21, 31))
        elif self.kind == "MTEXT":
            self.lists["text"] = (entity.text, (1, 3))
        subs = []
        if self.kind == "POLYLINE":
            subs = list(entity.vertices)
        elif self.kind == "INSERT":
            subs = list(entity.attribs)
        if getattr(entity, "seqend", None) is not None:
            subs.append(entity.seqend)
        self.subs = [Description(sub, handles, dxfversion) for sub in subs]
        collector = TagCollector(dxfversion=dxfversion)
        groups = collections.defaultdict(list)
        try:
            entity.export_base_class(collector)
            entity.export_entity(collector)
            entity.export_xdata(collector)
        except Exception as error:  # ezdxf cannot write what it read
            groups[-1].append("%s: %s" % (type(error).__name__, error))
        self.tags = [(tag.code, masked(tag.code, tag.value)) for tag in collector.tags]
        for code, value in self.tags:
            groups[code].append(value)
        self.groups = {code: tuple(values) for code, values in groups.items()}

    def regroup(self):
        """groups again from tags, after tags were changed."""
        groups = collections.defaultdict(list)
        for code, value in self.tags:
            groups[code].append(value)
        self.groups = {code: tuple(values) for code, values in groups.items()}

    def same(self, other):
        return self.kind == other.kind and self.attributes == other.attributes and self.lists == other.lists \
            and self.subs == other.subs and self.groups == other.groups

    __eq__ = same


def describe_drawing(doc, inventory):
    """Everything the comparison looks at in a drawing as ezdxf read it."""
    dxfversion = doc.dxfversion
    handles = inventory.handles

    def describe(entity):
        return Description(entity, handles, dxfversion)

    blocks = {}  # by the name in lower case, as DXF names are compared; a changed spelling is an attribute
    for block in doc.blocks:
        blocks[block.name.lower()] = ([describe(block.block), describe(block.endblk)], [describe(e) for e in block])
    tables = {}
    for kind, attribute in TABLES:
        entries, seen = {}, collections.Counter()
        for entry in getattr(doc, attribute):
            name = entry.dxf.name.lower()
            entries[(name, seen[name])] = describe(entry)
            seen[name] += 1
        held = collections.Counter(inventory.tables.get(kind, []))
        tables[kind] = (entries, {(name, n) for name, count in held.items() for n in range(count)})
    header = {name: plain(doc.header.hdrvars[name].value) for name in doc.header.varnames()}
    for name in SET_BY_EZDXF:
        if name in inventory.header:
            header[name] = number_or_text(inventory.header[name])
    header["custom properties"] = plain(list(doc.header.custom_vars))
    held_header = set(inventory.header) | {"custom properties"}
    classes = {key: plain(sorted(c.dxfattribs().items())) for key, c in doc.classes.classes.items()}
    objects = [describe(entity) for entity in doc.objects]
    return {"blocks": blocks, "tables": tables, "header": (header, held_header), "classes": classes,
            "objects": objects}
