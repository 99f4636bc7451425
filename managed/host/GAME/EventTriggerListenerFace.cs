using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Engine;
using Engine.UI;

namespace GAME
{
    // The UI event forwarder of a scene object: each of the seventeen UI events runs the engine's
    // own handling, then the event's delegate, when set, with the object and the event data. A
    // delegate's exception is not caught here. One face per component, so delegates set through
    // one Get are seen by the next. Main thread only.
    public partial class EventTriggerListener : Component
    {
        // The events in the order of the delegate properties.
        const int kClick = 0, kDown = 1, kEnter = 2, kExit = 3, kUp = 4, kDrag = 5, kBeginDrag = 6, kEndDrag = 7,
                  kDrop = 8, kSelect = 9, kDeselect = 10, kScroll = 11, kMove = 12, kUpdateSelected = 13,
                  kInitializePotentialDrag = 14, kSubmit = 15, kCancel = 16;

        static readonly Dictionary<long, EventTriggerListener> s_faces = new Dictionary<long, EventTriggerListener>();

        long m_component;
        SceneObject m_gameObject;

        // A forwarder of no scene object: the engine sends it no events.
        public EventTriggerListener() {}

        public PointerDelegate onClick { get; set; }
        public PointerDelegate onDown { get; set; }
        public PointerDelegate onEnter { get; set; }
        public PointerDelegate onExit { get; set; }
        public PointerDelegate onUp { get; set; }
        public PointerDelegate onDrag { get; set; }
        public PointerDelegate onBeginDrag { get; set; }
        public PointerDelegate onEndDrag { get; set; }
        public PointerDelegate onDrop { get; set; }
        public BasePointerDelegate onSelect { get; set; }
        public BasePointerDelegate onDeselect { get; set; }
        public PointerDelegate onScroll { get; set; }
        public AxisEventDataDelegate onMove { get; set; }
        public BasePointerDelegate onUpdateSelected { get; set; }
        public PointerDelegate onInitializePotentialDrag { get; set; }
        public BasePointerDelegate onSubmit { get; set; }
        public BasePointerDelegate onCancel { get; set; }

        public override SceneObject gameObject { get { return m_gameObject; } }

        // The forwarder of the graphic's scene object; null for a null graphic.
        public static EventTriggerListener Get(Component r_graphic)
        {
            return (object)r_graphic == null ? null : Get(r_graphic.gameObject);
        }

        // The object's forwarder, added when it has none; null for a null or destroyed object.
        public static EventTriggerListener Get(SceneObject r_go)
        {
            if ((object)r_go == null) return null;
            long component = GetOn(r_go.handle);
            if (component == 0) return null;
            long identity = Identity(component);
            EventTriggerListener face;
            if (s_faces.TryGetValue(identity, out face) && Alive(face.m_component))
            {
                Release(component);
                return face;
            }
            face = new EventTriggerListener();
            face.m_component = component;
            face.m_gameObject = r_go;
            s_faces[identity] = face;
            Bind(component, face.Dispatch);
            return face;
        }

        // The object's forwarder when it has one; nothing is added.
        internal static Component On(SceneObject r_object) { return Has(r_object.handle) ? Get(r_object) : null; }

        public virtual void OnPointerEnter(PointerEventData eventData) { Raise(kEnter, eventData); }
        public virtual void OnPointerExit(PointerEventData eventData) { Raise(kExit, eventData); }
        public virtual void OnDrag(PointerEventData eventData) { Raise(kDrag, eventData); }
        public virtual void OnDrop(PointerEventData eventData) { Raise(kDrop, eventData); }
        public virtual void OnPointerDown(PointerEventData eventData) { Raise(kDown, eventData); }
        public virtual void OnPointerUp(PointerEventData eventData) { Raise(kUp, eventData); }
        public virtual void OnPointerClick(PointerEventData eventData) { Raise(kClick, eventData); }
        public virtual void OnSelect(BaseEventData eventData) { Raise(kSelect, eventData); }
        public virtual void OnDeselect(BaseEventData eventData) { Raise(kDeselect, eventData); }
        public virtual void OnScroll(PointerEventData eventData) { Raise(kScroll, eventData); }
        public virtual void OnMove(AxisEventData eventData) { Raise(kMove, eventData); }
        public virtual void OnUpdateSelected(BaseEventData eventData) { Raise(kUpdateSelected, eventData); }
        public virtual void OnInitializePotentialDrag(PointerEventData eventData) { Raise(kInitializePotentialDrag, eventData); }
        public virtual void OnBeginDrag(PointerEventData eventData) { Raise(kBeginDrag, eventData); }
        public virtual void OnEndDrag(PointerEventData eventData) { Raise(kEndDrag, eventData); }
        public virtual void OnSubmit(BaseEventData eventData) { Raise(kSubmit, eventData); }
        public virtual void OnCancel(BaseEventData eventData) { Raise(kCancel, eventData); }

        // The host component handles the event (the engine's own handling, then the delegate);
        // on a forwarder of no scene object only the delegate runs.
        void Raise(int r_event, BaseEventData r_data)
        {
            if (r_data == null) throw new ArgumentNullException("eventData");
            PointerEventData pointer = r_data as PointerEventData;
            AxisEventData axis = r_data as AxisEventData;
            float a = pointer != null ? pointer.position.x : axis != null ? axis.moveVector.x : 0f;
            float b = pointer != null ? pointer.position.y : axis != null ? axis.moveVector.y : 0f;
            float c = pointer != null ? pointer.delta.x : 0f;
            float d = pointer != null ? pointer.delta.y : 0f;
            int clicks = pointer != null ? pointer.clickCount : 0;
            m_pending = r_data;
            try
            {
                if (m_component == 0 || !Alive(m_component)) Deliver(r_event, r_data);
                else if (RaiseOn(m_component, r_event, a, b, c, d, clicks, r_data.used)) r_data.used = true;
            }
            finally
            {
                m_pending = null;
            }
        }

        // The event the game raised itself travels on as its own object.
        BaseEventData m_pending;

        // Called by the host component for each event: the event's delegate, when set.
        bool Dispatch(int r_event, float r_a, float r_b, float r_c, float r_d, int r_clicks, bool r_used)
        {
            BaseEventData data = m_pending;
            if (data == null)
            {
                if (r_event == kMove)
                    data = new AxisEventData { moveVector = new Vector2(r_a, r_b) };
                else if (r_event == kSelect || r_event == kDeselect || r_event == kUpdateSelected || r_event == kSubmit ||
                         r_event == kCancel)
                    data = new BaseEventData();
                else
                    data = new PointerEventData { position = new Vector2(r_a, r_b), delta = new Vector2(r_c, r_d), clickCount = r_clicks };
                data.used = r_used;
            }
            Deliver(r_event, data);
            return data.used;
        }

        void Deliver(int r_event, BaseEventData r_data)
        {
            switch (r_event)
            {
                case kClick: Call(onClick, r_data); break;
                case kDown: Call(onDown, r_data); break;
                case kEnter: Call(onEnter, r_data); break;
                case kExit: Call(onExit, r_data); break;
                case kUp: Call(onUp, r_data); break;
                case kDrag: Call(onDrag, r_data); break;
                case kBeginDrag: Call(onBeginDrag, r_data); break;
                case kEndDrag: Call(onEndDrag, r_data); break;
                case kDrop: Call(onDrop, r_data); break;
                case kSelect: Call(onSelect, r_data); break;
                case kDeselect: Call(onDeselect, r_data); break;
                case kScroll: Call(onScroll, r_data); break;
                case kMove: if (onMove != null) onMove(m_gameObject, (AxisEventData)r_data); break;
                case kUpdateSelected: Call(onUpdateSelected, r_data); break;
                case kInitializePotentialDrag: Call(onInitializePotentialDrag, r_data); break;
                case kSubmit: Call(onSubmit, r_data); break;
                case kCancel: Call(onCancel, r_data); break;
            }
        }

        void Call(PointerDelegate r_delegate, BaseEventData r_data)
        {
            if (r_delegate != null) r_delegate(m_gameObject, (PointerEventData)r_data);
        }

        void Call(BasePointerDelegate r_delegate, BaseEventData r_data)
        {
            if (r_delegate != null) r_delegate(m_gameObject, r_data);
        }

        ~EventTriggerListener()
        {
            if (m_component != 0) Release(m_component);
        }

        // The component's number; 0 for a destroyed object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long GetOn(long r_gameObject);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Has(long r_gameObject);

        // The same for every number of one component.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Identity(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Alive(long r_component);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Bind(long r_component, Func<int, float, float, float, float, int, bool, bool> r_dispatch);

        // Runs the component's handler for the event; whether the event ended used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool RaiseOn(long r_component, int r_event, float r_a, float r_b, float r_c, float r_d, int r_clicks,
                                   bool r_used);

        // Any thread (finalizers).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_component);
    }
}
